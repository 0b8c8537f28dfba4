// The page around the game: checks that the browser can draw it, shows the download, keeps the data
// folder in the browser's persistent storage (IndexedDB), and gives the game what it asks of the page
// (Module.kestrune, see app/web/BrowserPage.h).
//
// index.html?script=URL runs a playtest script fetched from URL (this page's origin only) as
// `kestrune2 --script` does, printing each line to the console and last `script: exit N`. With it:
// &screen=WxH, &seed=N, &dt=S and &scene=NAME as the flags; &data=page plays the script in the
// page's own storage (kept across visits) instead of a fresh folder. Without a script, &scene=NAME
// starts there and &bench=N measures N frames as --bench-frames does.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const script = params.get('script');
  const bench = params.get('bench');
  const scripted = script !== null || bench !== null;
  // Where the browser's storage is mounted; the game's data folder is kestrune2/ inside it.
  const storageRoot = '/persistent';
  const scriptFolder = '/playtest';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loaded = document.getElementById('loaded');
  const loadingText = document.getElementById('loading-text');

  function showMessage(text) {
    loading.hidden = true;
    loading.style.display = 'none';
    const message = document.getElementById('message');
    message.textContent = text;
    message.hidden = false;
  }

  let noticeTimer = 0;
  function showNotice(text, seconds) {
    const notice = document.getElementById('notice');
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, seconds * 1000);
  }

  // Ends a run that could not start: a script's like the game's own, with its exit status.
  function fail(reason, code) {
    console.error('kestrune2: ' + reason);
    if (script !== null) console.log('script: exit ' + code);
    showMessage(reason);
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('this browser cannot draw the game: it needs WebGL 2', 2);
    return;
  }

  // ---- the browser's storage ----

  let storageFailed = false;
  function storageRefused(error) {
    if (storageFailed) return;
    storageFailed = true;
    console.warn('kestrune2: the browser keeps nothing of this game (' + error + '); it plays on in memory');
    showNotice('This browser does not keep the game (its storage is full or refused): ' +
               'it plays on, but your progress is lost when the page closes.', 8);
  }

  // Each sync writes what changed since the last; one runs at a time, and a change made while one
  // runs is written by the next. A file can go between a sync's listing and its reading (the
  // store's side files, when it closes): a sync that fails so is tried once more before the
  // storage counts as refused.
  let stored = false;  // the storage folder is the browser's (else it is only in memory)
  let syncing = false;
  let again = false;
  let retried = false;
  let idle = [];
  function store() {
    if (!stored) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (!error) {
        retried = false;
      } else if (!again && !retried) {
        retried = true;
        again = true;
      } else if (!again) {
        storageRefused(error.message || error);
      }
      if (again) {
        again = false;
        store();
        return;
      }
      const waiting = idle;
      idle = [];
      waiting.forEach((f) => f());
    });
  }
  function whenStored(f) {
    if (syncing) idle.push(f); else f();
  }

  // What the data folder holds: each file's path, size and time of change.
  function folderState(path) {
    let state = '';
    let names;
    try {
      names = Module.FS.readdir(path);
    } catch (e) {
      return state;
    }
    for (const name of names) {
      if (name === '.' || name === '..') continue;
      const file = path + '/' + name;
      const st = Module.FS.stat(file);
      if (Module.FS.isDir(st.mode)) state += folderState(file);
      else state += file + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
    return state;
  }
  let lastState = '';
  function storeIfChanged() {
    const state = folderState(storageRoot);
    if (state === lastState) return;
    lastState = state;
    store();
  }

  // ---- what the game asks of the page ----

  let frames = 0;
  const page = {
    frameEnded() {
      if (++frames === 1) {
        loading.style.display = 'none';
        if (!scripted) {
          console.log('page: first frame ' + Math.round(performance.now()) + ' ms after the page was opened');
        }
      }
      storeIfChanged();
    },
    download(path) {
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        console.warn('kestrune2: the screenshot ' + path + ' cannot be read: ' + e);
        return;
      }
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
      a.download = path.split('/').pop();
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    },
    share(text) {
      if (navigator.share) {
        navigator.share({text}).catch((e) => console.warn('kestrune2: share: ' + e));
        return 1;
      }
      copyToClipboard(text);
      return 0;
    },
    hasTouch() {
      return navigator.maxTouchPoints > 0 ? 1 : 0;
    },
    finished(code) {
      storeIfChanged();
      whenStored(() => {
        if (script !== null) {
          console.log('script: exit ' + code);
        } else if (bench !== null) {
          console.log('bench: exit ' + code);
        } else {
          showMessage('The game stopped (exit ' + code + '): the console says why.');
        }
      });
    },
  };

  function copyToClipboard(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch((e) => console.warn('kestrune2: clipboard: ' + e));
      return;
    }
    // Outside a secure page the clipboard's interface is missing; the old copy command works there.
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }

  // ---- the run ----

  function argumentsOf(scriptPath) {
    const args = [];
    const flag = (name, value) => { if (value !== null && value !== '') args.push('--' + name, value); };
    if (scriptPath) args.push('--script', scriptPath);
    if (bench !== null) args.push('--bench-frames', bench);
    const screen = params.get('screen');
    if (screen !== null) {
      flag('screen', screen);
    } else if (!scripted) {
      flag('screen', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight));
    }
    flag('seed', params.get('seed'));
    flag('dt', params.get('dt'));
    flag('scene', params.get('scene'));
    if (params.get('data') === 'page') args.push('--data-dir', storageRoot + '/kestrune2');
    return args;
  }

  // A script's screen is the canvas's size in CSS pixels, so that its captures are that size.
  function sizeCanvas() {
    const screen = (params.get('screen') || '1280x720').match(/^(\d+)x(\d+)$/);
    if (!scripted || !screen) return;
    document.body.classList.add('script');
    canvas.style.width = screen[1] + 'px';
    canvas.style.height = screen[2] + 'px';
  }

  // The first tap on a phone: fullscreen, held in landscape where the browser allows it.
  function onFirstTouch() {
    document.removeEventListener('touchend', onFirstTouch);
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({navigationUI: 'hide'})
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  if (!scripted) document.addEventListener('touchend', onFirstTouch);

  function progress(share, text) {
    loaded.style.width = Math.round(Math.min(1, share) * 100) + '%';
    if (text) loadingText.textContent = text;
  }

  // The program and the packed assets, with the bytes of both counted on the bar.
  const sizes = {wasm: [0, 0], data: [0, 0]};
  function showBytes() {
    const got = sizes.wasm[0] + sizes.data[0];
    const all = sizes.wasm[1] + sizes.data[1];
    if (all > 0) progress(got / all, 'Loading… ' + (got / 1048576).toFixed(1) + ' of ' + (all / 1048576).toFixed(1) + ' MB');
  }
  async function fetchCounted(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('content-length')) || 0;
    sizes[slot][1] = total;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      sizes[slot][0] = got;
      showBytes();
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.length;
    }
    return bytes;
  }

  function start(scriptName, scriptText) {
    const scriptPath = scriptName ? scriptFolder + '/' + scriptName : null;
    sizeCanvas();
    window.Module = {
      canvas,
      kestrune: page,
      arguments: argumentsOf(scriptPath),
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
      setStatus: (text) => {
        const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) {
          sizes.data = [Number(m[1]), Number(m[3])];
          showBytes();
        }
      },
      instantiateWasm(imports, done) {
        fetchCounted('kestrune2.wasm', 'wasm')
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => done(result.instance))
          .catch((e) => fail('the game could not be loaded: ' + e, 2));
        return {};
      },
      preRun: [() => {
        Module.ENV.XDG_DATA_HOME = storageRoot;
        Module.FS.mkdir(storageRoot);
        if (scriptPath) {
          Module.FS.mkdir(scriptFolder);
          Module.FS.writeFile(scriptPath, scriptText);
        }
        if (!window.indexedDB) {
          storageRefused('it has no IndexedDB');
          return;
        }
        Module.FS.mount(Module.FS.filesystems.IDBFS, {}, storageRoot);
        stored = true;
        // The game starts once what the browser kept is read back.
        Module.addRunDependency('storage');
        try {
          Module.FS.syncfs(true, (error) => {
            if (error) storageRefused(error.message || error);
            lastState = folderState(storageRoot);
            Module.removeRunDependency('storage');
          });
        } catch (e) {
          storageRefused(e.message || e);
          Module.removeRunDependency('storage');
        }
      }],
      onAbort: (what) => fail('the game stopped: ' + what, 3),
    };
    const tag = document.createElement('script');
    tag.src = 'kestrune2.js';
    tag.onerror = () => fail('the game could not be loaded: kestrune2.js', 2);
    document.body.appendChild(tag);
  }

  if (script === null) {
    start(null, null);
    return;
  }
  let url;
  try {
    url = new URL(script, location.href);
  } catch (e) {
    fail("cannot fetch script '" + script + "': not an address", 2);
    return;
  }
  if (url.origin !== location.origin) {
    fail("cannot fetch script '" + script + "': only scripts of this page's own origin run", 2);
    return;
  }
  fetch(url)
    .then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    })
    .then((text) => {
      // The name the game prints in its messages, as --script prints the path it was given.
      const name = url.pathname.split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_') || 'script.play';
      start(name, text);
    })
    .catch((e) => fail("cannot fetch script '" + script + "': " + (e.message || e), 2));
})();
