// A small driver of headless Chromium over --remote-debugging-pipe (the DevTools protocol on file
// descriptors 3 and 4, one NUL-terminated JSON message each): no package beyond node's own.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function chromiumFlags(userDataDir) {
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", `--user-data-dir=${userDataDir}`,
                 "--remote-debugging-pipe", "--autoplay-policy=user-gesture-required",
                 // Nothing but this machine is looked up: a tab the game opens goes nowhere.
                 "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");  // Chromium refuses root without it
  return flags;
}

export class Browser {
  static async launch(binary = process.env.CHROMIUM || "chromium") {
    const userDataDir = mkdtempSync(join(tmpdir(), "skillet-chromium-"));  // fresh storage every launch
    const child = spawn(binary, [...chromiumFlags(userDataDir), "about:blank"],
                        { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
    const browser = new Browser(child, userDataDir);
    child.stderr.on("data", (d) => { browser.stderr += d; });
    await browser.send("Target.setDiscoverTargets", { discover: true });
    return browser;
  }

  constructor(child, userDataDir) {
    this.child = child;
    this.userDataDir = userDataDir;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = "";
    child.stdio[4].on("data", (chunk) => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    child.on("exit", () => {
      for (const { reject } of this.pending.values()) reject(new Error("chromium ended: " + this.stderr.slice(-2000)));
      this.pending.clear();
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) { this.listeners.push(listener); }

  async newPage(width, height, { deviceScaleFactor = 1, touch = false } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId, touch);
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor, mobile: touch, screenWidth: width, screenHeight: height });
    if (touch) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone */ }
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once("exit", resolve);
    });
    try { process.kill(-this.child.pid, "SIGKILL"); } catch (e) { /* the group has ended */ }  // its renderers too
    await exited;
    rmSync(this.userDataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, sessionId, targetId, touch) {
    Object.assign(this, { browser, sessionId, targetId, touch });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(result.exceptionDetails)}`);
    return result.result.value;
  }

  async goto(url) {
    const loaded = new Promise((resolve) => {
      const listener = (m) => { if (m.sessionId === this.sessionId && m.method === "Page.loadEventFired") resolve(); };
      this.browser.on(listener);
    });
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => {
      this.browser.on((m) => { if (m.sessionId === this.sessionId && m.method === "Page.loadEventFired") resolve(); });
    });
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  // Waits until `predicate` (an expression) is true in the page; throws after `ms`.
  async waitFor(predicate, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      if (await this.evaluate(`Boolean(${predicate})`)) return;
      if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what || predicate}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // A pointer going down, up or moving at CSS pixel (x, y): touch events with touch emulation, else the mouse.
  async pointer(kind, x, y) {
    if (this.touch) {
      const type = { down: "touchStart", move: "touchMove", up: "touchEnd" }[kind];
      await this.send("Input.dispatchTouchEvent", { type, touchPoints: kind === "up" ? [] : [{ x, y, id: 0 }] });
    } else {
      // A real mouse moves there first; SDL places a press where the last motion left the pointer.
      if (kind === "down") await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y, button: "none", buttons: 0 });
      const type = { down: "mousePressed", move: "mouseMoved", up: "mouseReleased" }[kind];
      await this.send("Input.dispatchMouseEvent",
                      { type, x, y, button: "left", buttons: kind === "up" ? 0 : 1, clickCount: kind === "move" ? 0 : 1 });
    }
  }

  async tap(x, y) {
    await this.pointer("down", x, y);
    await new Promise((r) => setTimeout(r, 80));
    await this.pointer("up", x, y);
  }
}
