// The page's figures (docs/web.md): its download compressed, the time from opening it to its first
// frame, and the town's frame rate in headless Chromium (SwiftShader's WebGL 2), each run in turn with
// the desktop's OpenGL ES build through Mesa's llvmpipe (offscreen) on the same machine.
//
//   node bench/web-page.mjs PAGE_DIR GAME [RUNS] [FRAMES]
//
// PAGE_DIR is build/web, GAME the desktop's kestrune2. Runs alternate page, desktop, page, ...;
// medians and the spread are printed. Pin it to cores to compare with other figures, e.g.
// `taskset -c 0,1 node bench/web-page.mjs build/web build/default/app/kestrune2`.

import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, resolve} from 'node:path';
import {gzipSync, brotliCompressSync, constants} from 'node:zlib';
import {Chromium} from '../tests/playtests/web/chromium.mjs';

const [pageArg, gameArg, runsArg, framesArg] = process.argv.slice(2);
if (!pageArg || !gameArg) {
  console.error('usage: node bench/web-page.mjs PAGE_DIR GAME [RUNS] [FRAMES]');
  process.exit(2);
}
const pageDir = resolve(pageArg);
const game = resolve(gameArg);
const runs = Number(runsArg || 5);
const frames = Number(framesArg || 600);
const screen = '1280x720';

const served = ['index.html', 'page.js', 'page.css', 'kestrune2.js', 'kestrune2.wasm', 'kestrune2.data'];
let raw = 0, gz = 0, br = 0;
console.log('file                 bytes     gzip -9    brotli -11');
for (const name of served) {
  const bytes = readFileSync(join(pageDir, name));
  const g = gzipSync(bytes, {level: 9}).length;
  const b = brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  raw += bytes.length;
  gz += g;
  br += b;
  console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(9)} ${String(g).padStart(10)} ${String(b).padStart(12)}`);
}
console.log(`${'the page'.padEnd(18)} ${String(raw).padStart(9)} ${String(gz).padStart(10)} ${String(br).padStart(12)}`);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const server = createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.slice(1) || 'index.html';
  if (!served.includes(name)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'content-type': types[extname(name)] || 'application/octet-stream', 'cache-control': 'no-store'});
  res.end(readFileSync(join(pageDir, name)));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = 'http://127.0.0.1:' + server.address().port;

// Opens `query` in a fresh browser and waits for the console line that `pattern` matches.
async function pageRun(query, pattern) {
  const profile = mkdtempSync(join(tmpdir(), 'kestrune2-bench-'));
  const browser = await Chromium.launch({profile, width: 1280, height: 720,
                                         extraArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit']});
  let match = null;
  const found = new Promise((done) => browser.onConsole((line) => {
    const m = pattern.exec(line);
    if (m && !match) {
      match = m;
      done();
    }
  }));
  await browser.navigate(origin + '/index.html?' + query);
  await Promise.race([found, new Promise((r) => setTimeout(r, 300000))]);
  await browser.close();
  rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  if (!match) throw new Error('the page never printed ' + pattern);
  return Number(match[1]);
}

function desktopFps() {
  const data = mkdtempSync(join(tmpdir(), 'kestrune2-bench-data-'));
  const r = spawnSync(game, ['--gles', '--scene', 'City', '--screen', screen, '--bench-frames', String(frames), '--data-dir', data],
                      {env: {...process.env, SDL_VIDEODRIVER: 'offscreen'}, encoding: 'utf8'});
  rmSync(data, {recursive: true, force: true});
  const m = /bench: ([\d.]+) fps/.exec(r.stdout || '');
  if (!m) throw new Error('the desktop game printed no frame rate:\n' + r.stdout + r.stderr);
  return Number(m[1]);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `${Math.min(...xs)}..${Math.max(...xs)}`;
const first = [], pageFps = [], deskFps = [];
for (let i = 0; i < runs; ++i) {
  first.push(await pageRun('', /^page: first frame (\d+) ms/));
  pageFps.push(await pageRun(`scene=City&screen=${screen}&bench=${frames}`, /^bench: ([\d.]+) fps/));
  deskFps.push(desktopFps());
  console.log(`run ${i + 1}: first frame ${first.at(-1)} ms, town ${pageFps.at(-1)} fps in the page, ${deskFps.at(-1)} fps on the desktop`);
}
server.close();
console.log(`first frame of the page (menu): median ${median(first)} ms (${spread(first)})`);
console.log(`town at ${screen}, ${frames} frames: page median ${median(pageFps)} fps (${spread(pageFps)}), ` +
            `desktop OpenGL ES median ${median(deskFps)} fps (${spread(deskFps)})`);
