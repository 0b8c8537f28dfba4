// Runs playtest scripts in the game's page in headless Chromium, one after another in one browser
// profile (a fresh folder, so what one stores the next finds, as after a reload), each in a browser
// of its own, and checks each as run-playtest.sh does: its exit status ("# expect-exit: N", else 0)
// and lines its output must hold ("# expect-output: TEXT").
//
//   node run-web-playtest.mjs PAGE_DIR PLAYTESTS_DIR [--out DIR] SCRIPT...
//
// PAGE_DIR (build/web) and PLAYTESTS_DIR are served on 127.0.0.1, the scripts under /playtests/.
// With --out, the captures its "# expect-png: FILE" lines name are copied out of the page into DIR.
// The page's own lines in a script: "# web-query: K=V&..." adds to the page's address,
// "# web-script: URL" asks for another script address than the file's, "# web-browser: SWITCHES"
// starts Chromium with more switches, "# web-touch" gives it a touch screen, and
// "# web-without-storage" takes the browser's storage (IndexedDB) away, as some private windows do.

import {mkdtempSync, readFileSync, rmSync, writeFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, relative, resolve, sep} from 'node:path';
import {Chromium} from './chromium.mjs';

const kTimeoutMs = Number(process.env.KS_WEB_TIMEOUT || 600) * 1000;
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.play': 'text/plain',
  '.png': 'image/png',
};

function usage() {
  console.error('usage: node run-web-playtest.mjs PAGE_DIR PLAYTESTS_DIR [--out DIR] SCRIPT...');
  process.exit(2);
}

const argv = process.argv.slice(2);
if (argv.length < 3) usage();
const pageDir = resolve(argv.shift());
const playtestsDir = resolve(argv.shift());
let outDir = null;
const scripts = [];
while (argv.length) {
  const a = argv.shift();
  if (a === '--out') outDir = argv.shift();
  else scripts.push(resolve(a));
}
if (!scripts.length) usage();

// Serves the page and the playtests, nothing outside them.
function serve() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const [root, rest] = path.startsWith('/playtests/') ? [playtestsDir, path.slice(11)] : [pageDir, path.slice(1) || 'index.html'];
    const file = resolve(root, rest);
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let body;
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      body = readFileSync(file);
    } catch (e) {
      res.writeHead(404, {'content-type': 'text/plain'}).end('not found');
      return;
    }
    res.writeHead(200, {'content-type': kTypes[extname(file)] || 'application/octet-stream', 'cache-control': 'no-store'});
    res.end(body);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

function header(text, name) {
  const prefix = '# ' + name + ':';
  return text.split('\n').filter((l) => l.startsWith(prefix)).map((l) => l.slice(prefix.length).trim());
}

async function runOne(script, origin, profile) {
  const text = readFileSync(script, 'utf8');
  const rel = relative(playtestsDir, script).split(sep).join('/');
  const want = Number(header(text, 'expect-exit')[0] || 0);
  const address = header(text, 'web-script')[0] || '/playtests/' + rel;
  const query = ['script=' + encodeURIComponent(address), ...header(text, 'web-query')].join('&');
  const extraArgs = header(text, 'web-browser').flatMap((s) => s.split(/\s+/)).filter(Boolean);
  const flag = (name) => text.split('\n').some((l) => l.trim() === '# ' + name);
  const browser = await Chromium.launch({profile, touch: flag('web-touch'), extraArgs});
  if (flag('web-without-storage')) {
    await browser.send('Page.addScriptToEvaluateOnNewDocument',
      {source: "Object.defineProperty(window, 'indexedDB', {value: undefined});"}, browser.session);
  }
  const lines = [];
  let exitCode = null;
  const ended = new Promise((done) => {
    browser.onConsole((line) => {
      console.log(line);
      lines.push(line);
      const m = /^script: exit (\d+)$/.exec(line);
      if (m) {
        exitCode = Number(m[1]);
        done();
      }
    });
  });
  const url = origin + '/index.html?' + query;
  console.log('web: ' + url);
  await browser.navigate(url);
  const timer = new Promise((r) => setTimeout(r, kTimeoutMs));
  await Promise.race([ended, timer, browser.exited]);
  let failed = false;
  if (exitCode === null) {
    console.log(`web: ${rel} printed no "script: exit" line`);
    failed = true;
  } else if (exitCode !== want) {
    console.log(`web: ${rel} ended with exit status ${exitCode}, expected ${want}`);
    failed = true;
  }
  const output = lines.join('\n');
  for (const line of header(text, 'expect-output')) {
    if (!output.includes(line)) {
      console.log('web: the output lacks: ' + line);
      failed = true;
    }
  }
  if (outDir && exitCode !== null) {
    for (const png of header(text, 'expect-png')) {
      const name = png.split(/\s+/)[0];
      const base64 = await browser.evaluate(`(() => {
        const bytes = Module.FS.readFile(${JSON.stringify(name)});
        let s = '';
        for (let i = 0; i < bytes.length; i += 32768) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        return btoa(s);
      })()`);
      writeFileSync(join(outDir, name), Buffer.from(base64, 'base64'));
    }
  }
  await browser.close();
  return !failed;
}

const server = await serve();
const origin = 'http://127.0.0.1:' + server.address().port;
const profile = mkdtempSync(join(tmpdir(), 'kestrune2-web-profile-'));
let ok = true;
try {
  for (const script of scripts) {
    if (!(await runOne(script, origin, profile))) {
      ok = false;
      break;
    }
  }
} catch (e) {
  console.log('web: ' + (e.stack || e));
  ok = false;
} finally {
  server.close();
  rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
}
process.exit(ok ? 0 : 1);
