// A small DevTools-protocol client over Chromium's --remote-debugging-pipe (messages are JSON, each
// ended by a NUL byte, on file descriptors 3 and 4): enough to open a page, emulate a phone's touch
// screen, touch, type, evaluate script and take screenshots. No package beyond Node itself.
import {spawn} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";

// The browser: $QEL_CHROMIUM, else chromium or chromium-browser on PATH.
export function findChromium() {
  const candidates = [process.env.QEL_CHROMIUM, "chromium", "chromium-browser"].filter(Boolean);
  for (const c of candidates) {
    if (c.includes("/")) return c;
    for (const dir of (process.env.PATH || "").split(":")) {
      try {
        const path = join(dir, c);
        if (require_exists(path)) return path;
      } catch { /* next */ }
    }
  }
  return null;
}

import {accessSync, constants} from "node:fs";
function require_exists(path) {
  try { accessSync(path, constants.X_OK); return true; } catch { return false; }
}

export class Browser {
  static async launch(executable, {width = 1280, height = 720} = {}) {
    const profile = mkdtempSync(join(tmpdir(), "qel-chromium-"));
    // The flags keep a headless browser from reaching out (this machine's network is closed) and give
    // it a fresh profile. --no-sandbox only as root, where Chromium refuses to start without it.
    const args = ["--headless=new", "--remote-debugging-pipe", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps",
      "--disable-extensions", "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, "about:blank"];
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    const child = spawn(executable, args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    const browser = new Browser(child, profile);
    child.stderr.on("data", chunk => { browser.stderr += chunk; if (browser.stderr.length > 1e6) browser.stderr = browser.stderr.slice(-5e5); });
    await browser.send("Browser.getVersion");
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    this.closed = false;
    child.stdio[4].on("data", chunk => this.receive(chunk));
    child.on("exit", () => {
      this.closed = true;
      for (const {reject} of this.pending.values()) reject(new Error("the browser exited"));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffer += chunk.toString("utf8");
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const {resolve, reject, method} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of this.listeners) l(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error("the browser exited"));
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) { this.listeners.push(listener); }
  off(listener) { this.listeners = this.listeners.filter(l => l !== listener); }

  async newPage() {
    const {targetId} = await this.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await this.send("Target.attachToTarget", {targetId, flatten: true});
    return new Page(this, sessionId, targetId);
  }

  async close() {
    const exited = new Promise(resolve => (this.closed ? resolve() : this.child.on("exit", resolve)));
    if (!this.closed) {
      try { await Promise.race([this.send("Browser.close"), new Promise(r => setTimeout(r, 3000))]); } catch { /* gone */ }
      await Promise.race([exited, new Promise(r => setTimeout(r, 3000))]);
      if (!this.closed) this.child.kill("SIGKILL");
      await exited;
    }
    // The browser's last writes into its profile may still be landing.
    rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    this.loads = 0;
    browser.on(message => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        this.console.push(`${message.params.type}: ${message.params.args.map(a => a.value ?? a.description ?? "").join(" ")}`);
      } else if (message.method === "Runtime.exceptionThrown") {
        const d = message.params.exceptionDetails;
        this.console.push(`exception: ${d.exception?.description || d.text}`);
      } else if (message.method === "Page.loadEventFired") {
        this.loads++;
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async start() {
    await this.send("Page.enable");
    await this.send("Runtime.enable");
  }

  // A phone's screen: CSS pixels, device pixel ratio, touch and the mobile viewport.
  async emulatePhone(width, height, scale = 1) {
    await this.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: scale, mobile: true,
      screenOrientation: width > height ? {type: "landscapePrimary", angle: 90} : {type: "portraitPrimary", angle: 0}});
    await this.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5});
  }

  async resize(width, height, mobile = false, scale = 1) {
    await this.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: scale, mobile});
  }

  async navigate(url) {
    const before = this.loads;
    await this.send("Page.navigate", {url});
    await this.waitFor(() => this.loads > before, 30000, "the page's load event");
  }

  async reload() {
    const before = this.loads;
    await this.send("Page.reload", {ignoreCache: false});
    await this.waitFor(() => this.loads > before, 30000, "the page's load event after the reload");
  }

  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `check` (a function, sync or async) until it returns something truthy; fails after `ms`.
  async waitFor(check, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await check();
      if (v) return v;
      if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}; in vain`);
      await new Promise(r => setTimeout(r, 50));
    }
  }

  // One finger down at (x, y) in CSS pixels, held for `ms`, lifted; as a phone's touch screen reports it.
  async tap(x, y, ms = 60) {
    const point = [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await this.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await new Promise(r => setTimeout(r, ms));
    await this.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }

  // A finger from one point to another over `ms`, in `steps` moves.
  async drag(from, to, ms = 300, steps = 10) {
    const at = t => [{x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await this.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: at(0)});
    for (let i = 1; i <= steps; i++) {
      await new Promise(r => setTimeout(r, ms / steps));
      await this.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: at(i / steps)});
    }
    await this.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }

  async key(key, code, keyCode) {
    await this.send("Input.dispatchKeyEvent", {type: "rawKeyDown", key, code, windowsVirtualKeyCode: keyCode});
    await this.send("Input.dispatchKeyEvent", {type: "keyUp", key, code, windowsVirtualKeyCode: keyCode});
  }

  // The page as PNG bytes.
  async screenshot() {
    const {data} = await this.send("Page.captureScreenshot", {format: "png"});
    return Buffer.from(data, "base64");
  }
}
