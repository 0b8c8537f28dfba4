// Headless Chromium driven through its DevTools protocol on a pipe (--remote-debugging-pipe): opens
// a page, hands back its console lines, evaluates expressions in it, touches it. Needs nothing but
// Node.js and the browser (CHROMIUM, else `chromium` on PATH); the network stays closed.

import {spawn} from 'node:child_process';

export class Chromium {
  // options: profile (the user-data folder, kept between launches), touch (a touch screen),
  // extraArgs (more switches), width and height (the window).
  static async launch(options) {
    const args = [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps', '--mute-audio',
      '--user-data-dir=' + options.profile, '--remote-debugging-pipe',
      `--window-size=${options.width || 1280},${options.height || 800}`,
      ...(options.extraArgs || []),
    ];
    // Chromium will not start as root with its sandbox; nobody else needs it off.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    // In a process group of its own, so that close() can end whatever of it is left.
    const child = spawn(process.env.CHROMIUM || 'chromium', args,
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    const browser = new Chromium(child);
    child.stderr.on('data', (d) => { browser.stderr += d; });
    const {targetInfos} = await browser.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    if (!page) throw new Error('chromium opened no page');
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId: page.targetId, flatten: true});
    browser.session = sessionId;
    await browser.send('Runtime.enable', {}, sessionId);
    await browser.send('Page.enable', {}, sessionId);
    if (options.touch) {
      await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5}, sessionId);
      await browser.send('Emulation.setEmitTouchEventsForMouse', {enabled: true, configuration: 'mobile'}, sessionId);
    }
    return browser;
  }

  constructor(child) {
    this.child = child;
    this.stderr = '';
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      for (const {reject} of this.waiting.values()) reject(new Error('chromium ended:\n' + this.stderr));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(message.error.message));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message.method, message.params);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Calls `f(text)` with each console line of the page (every argument of a console call, joined).
  onConsole(f) {
    this.listeners.push((method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        f(params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '));
      } else if (method === 'Runtime.exceptionThrown') {
        const d = params.exceptionDetails;
        f('page exception: ' + ((d.exception && d.exception.description) || d.text));
      }
    });
  }

  navigate(url) {
    return this.send('Page.navigate', {url}, this.session);
  }

  async evaluate(expression) {
    const {result, exceptionDetails} = await this.send(
      'Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true}, this.session);
    if (exceptionDetails) throw new Error('evaluate: ' + (exceptionDetails.exception?.description || exceptionDetails.text));
    return result.value;
  }

  // A finger's tap at (x, y) in CSS pixels.
  async tap(x, y) {
    const points = [{x, y, id: 1}];
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points}, this.session);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}, this.session);
  }

  // A PNG of the page as it shows.
  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'}, this.session);
    return Buffer.from(data, 'base64');
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]);
    } catch (e) {
      // It may be gone already.
    }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    // Its helper processes (the GPU's, the zygote's) end with it, or are ended here.
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (e) {
      // The group is gone already.
    }
  }
}
