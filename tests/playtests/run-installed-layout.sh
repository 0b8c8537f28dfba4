#!/usr/bin/env bash
# Checks what an installed game gives the desktop, below PREFIX (…/usr for a package): the desktop
# entry (validated when desktop-file-validate is there), which starts the installed executable and
# names an installed icon; the icon at every size of the hicolor theme, each a PNG of that size; the
# AppStream metainfo (validated when appstreamcli is there), which launches that entry.
set -eu
prefix=$1
id=example.kestrune.Kestrune2
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
test -f "$desktop"
test -f "$metainfo"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$metainfo"; fi
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
test -x "$prefix/bin/$exec_name"
icon=$(sed -n 's/^Icon=//p' "$desktop")
test "$icon" = "$id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
for size in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  file "$png" | grep -qF "PNG image data, $size x $size, 8-bit/color RGBA" || { file "$png"; exit 1; }
done
