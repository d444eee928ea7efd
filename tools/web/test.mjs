// The browser test: Debian's headless Chromium opens the built page from a local server on
// 127.0.0.1, at a phone's shape with touch, plays a script of --script commands through real
// touch events, takes screenshots, reloads and finds the money saved, and opens a second tab that
// must leave the save alone.
//   node test.mjs SITE_DIR SCRIPT OUT_DIR
// With CHECKS_DIR, also runs http_check.html against a server on another origin.
// Prints one line a check and "N passed, N failed" at the end; exits 1 when any failed.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { Cdp } from "./cdp.mjs";
import { serve } from "./serve.mjs";

const [site, scriptPath, outDir, checksDir] = process.argv.slice(2);
if (!site || !scriptPath || !outDir) {
  console.error("usage: node test.mjs SITE_DIR SCRIPT OUT_DIR [CHECKS_DIR]");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// A 16:9 phone held sideways: 640x360 CSS pixels at two device pixels each.
const phone = { width: 640, height: 360, deviceScaleFactor: 2 };
const kFrameMs = 1000 / 60;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}

function findBrowser() {
  for (const p of ["/usr/bin/chromium", "/usr/bin/chromium-browser"]) if (fs.existsSync(p)) return p;
  throw new Error("chromium is not installed (apt-get install chromium)");
}

async function startBrowser(profile) {
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // As on a phone: sound may start only after the player has touched the page.
    "--autoplay-policy=document-user-activation-required",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const child = spawn(findBrowser(), args, { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  child.stderr.on("data", (d) => { log += d; });
  // Chromium writes the port it took into the profile.
  const portFile = path.join(profile, "DevToolsActivePort");
  for (let i = 0; i < 300 && !fs.existsSync(portFile); i++) {
    if (child.exitCode !== null) throw new Error("chromium exited: " + log.slice(-2000));
    await sleep(100);
  }
  const [port, wsPath] = fs.readFileSync(portFile, "utf8").trim().split("\n");
  return { child, url: `ws://127.0.0.1:${port}${wsPath}`, log: () => log };
}

// One tab, attached through the browser's connection.
class Tab {
  static async open(cdp, name) {
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(cdp, name, targetId, sessionId);
    await tab.send("Runtime.enable");
    await tab.send("Page.enable");
    await tab.send("Emulation.setDeviceMetricsOverride", {
      ...phone, mobile: true, screenOrientation: { type: "landscapePrimary", angle: 90 },
    });
    await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return tab;
  }

  constructor(cdp, name, targetId, sessionId) {
    Object.assign(this, { cdp, name, targetId, sessionId });
    this.console = [];
    this.errors = [];
    cdp.onEvent((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled") {
        const text = m.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
        this.console.push(text);
        fs.appendFileSync(path.join(outDir, `console-${name}.txt`), `[${m.params.type}] ${text}\n`);
        if (/Aborted|RuntimeError|exception/i.test(text)) this.errors.push(text);
      } else if (m.method === "Runtime.exceptionThrown") {
        const d = m.params.exceptionDetails;
        const text = (d.exception && d.exception.description) || d.text;
        this.errors.push(text);
        fs.appendFileSync(path.join(outDir, `console-${name}.txt`), `[exception] ${text}\n`);
      }
    });
  }

  send(method, params = {}) {
    return this.cdp.send(method, params, this.sessionId);
  }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Waits for a console line matching re, seen after `from` lines; returns the match.
  async waitConsole(re, timeoutMs, from = 0) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      for (let i = from; i < this.console.length; i++) {
        const m = re.exec(this.console[i]);
        if (m) return m;
      }
      if (Date.now() > end) return null;
      await sleep(20);
    }
  }

  async shot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(outDir, file), Buffer.from(data, "base64"));
  }

  state() {
    return this.eval("Module.grubbly.state()");
  }

  async touch(type, x, y) {
    await this.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }

  async toPage(x, y) {
    const p = await this.eval(`Module.grubbly.contentToPage(${x}, ${y})`);
    if (!p) throw new Error("the game has no screen yet");
    return p;
  }

  // The --script commands, through the browser's own input: touches and the back button.
  // Returns the game's state at each shot, by file name.
  async play(commands) {
    const shots = {};
    for (const c of commands) {
      switch (c.op) {
        case "wait":
          await sleep(c.ms);
          break;
        case "tap": {
          const [x, y] = await this.toPage(c.x1, c.y1);
          await this.touch("touchStart", x, y);
          await this.touch("touchEnd", x, y);
          break;
        }
        case "drag": {
          const [x1, y1] = await this.toPage(c.x1, c.y1);
          const [x2, y2] = await this.toPage(c.x2, c.y2);
          await this.touch("touchStart", x1, y1);
          const steps = Math.max(1, Math.round(c.ms / kFrameMs));
          for (let i = 1; i <= steps; i++) {
            await sleep(c.ms / steps);
            await this.touch("touchMove", x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
          }
          await this.touch("touchEnd", x2, y2);
          break;
        }
        case "key":
          await this.eval("history.back()");
          break;
        case "event":
          await this.eval(`Module.grubbly.systemEvent(${JSON.stringify(c.event)})`);
          break;
        case "shot":
          await this.shot(c.file);
          shots[c.file] = await this.state();
          console.log(`     shot ${c.file}: ${JSON.stringify(shots[c.file])}`);
          break;
        case "quit":
          return shots;
      }
    }
    return shots;
  }
}

// What the HTTP check talks to: cross-origin answers for the page's origin, and one path that
// allows no other origin.
function apiServer() {
  const silent = [];
  const server = http.createServer((req, res) => {
    const cors = {
      "Access-Control-Allow-Origin": "*",
      "Access-Control-Allow-Headers": "X-Token, Content-Type",
      "Access-Control-Allow-Methods": "GET, POST, PUT, DELETE",
      "Access-Control-Expose-Headers": "X-Grubbly",
    };
    if (req.method === "OPTIONS") return res.writeHead(204, cors).end();
    let body = "";
    req.on("data", (d) => { body += d; });
    req.on("end", () => {
      const url = req.url;
      if (url.startsWith("/echo")) {
        const text = `${req.method} ${url} ${req.headers["x-token"] || ""}` + (body ? ` ${body}` : "");
        return res.writeHead(200, { ...cors, "X-Grubbly": "yes", "Content-Type": "text/plain" }).end(text);
      }
      const status = /^\/status\/(\d+)$/.exec(url);
      if (status) return res.writeHead(Number(status[1]), cors).end("status");
      if (url === "/big") return res.writeHead(200, cors).end("x".repeat(5000));
      if (url === "/moved") return res.writeHead(302, { ...cors, Location: "/echo?moved" }).end();
      if (url === "/private") return res.writeHead(200).end("not for other origins");
      if (url === "/silent") return silent.push(res);
      res.writeHead(404, cors).end();
    });
  });
  const close = () => {
    for (const r of silent) r.destroy();
    server.close();
  };
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, close })));
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function main() {
  const sizes = ["index.wasm", "index.data", "index.js", "index.html"].map((f) => [f, gzipSize(path.join(site, f))]);
  const total = sizes.reduce((a, [, n]) => a + n, 0);
  const mb = (n) => (n / (1024 * 1024)).toFixed(2) + " MiB";
  // Figures, not checks: goals (under 8 MB, under 2 s) are read off them, never timed here.
  console.log("measure: download, gzipped: " + sizes.map(([f, n]) => `${f} ${mb(n)}`).join(", ") +
    `; total ${mb(total)} (goal: under 8 MB)`);

  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "grubbly-chromium-"));
  const browser = await startBrowser(profile);
  const cdp = await Cdp.connect(browser.url);
  try {
    const locale = process.env.GRUBBLY_WEB_LOCALE || "en_US";
    const address = `${base}?seed=1&locale=${encodeURIComponent(locale)}&now=2026-06-01T10:00`;
    const tab = await Tab.open(cdp, "first");
    await tab.send("Page.navigate", { url: address });
    const first = await tab.waitConsole(/^grubbly: first frame (\d+) ms/, 30000);
    if (!check("the page draws its first frame", first !== null)) throw new Error("no first frame");
    const firstMs = Number(first[1]);
    console.log(`measure: first drawn frame ${firstMs} ms after the page began to load (goal: under 2 s)`);
    const renderer = tab.console.find((l) => /drawing with the/.test(l));
    console.log(`     ${renderer || "(renderer not logged)"}`);

    const parsed = await tab.eval(`Module.grubbly.parseScript(${JSON.stringify(fs.readFileSync(scriptPath, "utf8"))})`);
    if (!check("the script parses", parsed.error === "", parsed.error)) throw new Error("bad script");
    const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
    const silentBefore = await tab.eval(audioState);
    const before = await tab.state();
    const shots = await tab.play(parsed.commands);
    const after = await tab.state();
    const backed = shots["back.png"];
    check("the browser's back button is the game's back key (the menu asks before quitting)",
      backed && backed.scene === "mainMenu" && backed.alert === true && (await tab.eval("location.href")).startsWith(base),
      JSON.stringify(backed));
    const soundAfter = await tab.eval(audioState);
    check("sound waits for the first touch, then plays", silentBefore === "suspended" && soundAfter === "running",
      `${silentBefore} -> ${soundAfter}`);
    // The page hidden and shown again (as when the player switches apps): the game hears a
    // suspend at once and a resume on return, and the sound pauses meanwhile.
    const setHidden = (hidden) => tab.eval(`(() => {
      const state = ${JSON.stringify(hidden ? "hidden" : "visible")};
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => state === "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    })()`);
    const visible = await tab.state();
    await setHidden(true);
    await sleep(300);
    const hidden = await tab.state();
    const hiddenSound = await tab.eval(audioState);
    await setHidden(false);
    await sleep(800);
    const shown = await tab.state();
    const shownSound = await tab.eval(audioState);
    check("a hidden page is a suspend with the sound paused; shown again, a resume",
      hidden.suspends === visible.suspends + 1 && hidden.resumes === visible.resumes &&
        shown.resumes === visible.resumes + 1 && hiddenSound === "suspended" && shownSound === "running",
      `suspends ${visible.suspends}->${hidden.suspends}, resumes ${visible.resumes}->${shown.resumes}, ` +
        `sound ${hiddenSound}->${shownSound}`);

    check("a fresh save starts with the daily reward", before.cash === 4100, `G$${before.cash}`);
    check("the first burger was served and paid", after.scene === "game" && after.cash > before.cash,
      `G$${before.cash} -> G$${after.cash}`);

    // A reload reads the save back from the browser's storage.
    await tab.send("Page.reload", { ignoreCache: false });
    const mark = tab.console.length;
    const again = await tab.waitConsole(/^grubbly: first frame (\d+) ms/, 30000, mark);
    check("the reloaded page draws", again !== null);
    await sleep(1500);
    const reloaded = await tab.state();
    check("the money is still there after a reload", reloaded.cash === after.cash, `G$${reloaded.cash}`);
    await tab.shot("reloaded.png");

    // A second tab on the same save: told so, and nothing written.
    const second = await Tab.open(cdp, "second");
    await second.send("Page.navigate", { url: address });
    const elsewhere = await second.waitConsole(/^grubbly: open elsewhere/, 30000);
    const secondState = await second.state();
    check("a second tab says the game is open elsewhere", elsewhere !== null && secondState.phase === "stopped",
      JSON.stringify(secondState));
    await second.shot("second-tab.png");
    await cdp.send("Target.closeTarget", { targetId: second.targetId });
    const still = await tab.state();
    check("the first tab plays on with its money", still.phase === "running" && still.cash === after.cash,
      JSON.stringify(still));

    // A damaged save in the browser's storage: kept aside, and a fresh game starts.
    await tab.send("Page.navigate", { url: base + "not-the-game" }); // same origin, game closed
    await sleep(500);
    const damaged = await tab.eval(`new Promise((resolve, reject) => {
      const open = indexedDB.open("/grubbly");
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(["FILE_DATA"], "readwrite");
        const store = tx.objectStore("FILE_DATA");
        const garbage = new TextEncoder().encode("this is not a database ".repeat(200));
        store.put({ timestamp: new Date(), mode: 33206, contents: garbage }, "/grubbly/Documents/data.db");
        store.delete("/grubbly/Documents/data.db-wal");
        store.delete("/grubbly/Documents/data.db-shm");
        tx.oncomplete = () => { db.close(); resolve(true); };
        tx.onerror = () => reject(tx.error);
      };
    })`);
    const mark2 = tab.console.length;
    await tab.send("Page.navigate", { url: address });
    const restarted = await tab.waitConsole(/^grubbly: first frame (\d+) ms/, 30000, mark2);
    await sleep(1000);
    const fresh = await tab.state();
    check("a damaged save is kept aside and a fresh one starts",
      damaged && restarted !== null && fresh.phase === "running" && typeof fresh.movedAside === "string" &&
        fresh.files.some((f) => f.startsWith("data.db.damaged-")) && fresh.cash !== after.cash,
      JSON.stringify(fresh));
    await tab.shot("fresh-after-damage.png");

    if (checksDir) {
      const checks = await serve(checksDir, 0);
      const api = await apiServer();
      try {
        const page = await Tab.open(cdp, "http");
        const apiBase = `http://127.0.0.1:${api.server.address().port}`;
        await page.send("Page.navigate", {
          url: `http://127.0.0.1:${checks.address().port}/http_check.html?api=${encodeURIComponent(apiBase)}`,
        });
        const done = await page.waitConsole(/^http: done/, 60000);
        for (const line of page.console) {
          const m = /^http: (ok|FAIL) (.*?)(?:: (.*))?$/.exec(line);
          if (m) check("HTTP over fetch: " + m[2], m[1] === "ok", m[3] || "");
        }
        check("the HTTP check ran to its end", done !== null);
        await cdp.send("Target.closeTarget", { targetId: page.targetId });
      } finally {
        api.close();
        checks.close();
      }
    }

    check("no errors in the page", tab.errors.length === 0 && second.errors.length === 0,
      [...tab.errors, ...second.errors].slice(0, 3).join(" | "));
  } finally {
    cdp.close();
    const exited = new Promise((r) => browser.child.once("exit", r));
    browser.child.kill("SIGTERM");
    await Promise.race([exited, sleep(5000)]);
    server.close();
    // Chromium's helpers may still be writing into the profile for a moment.
    for (let i = 0; i < 20; i++) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        break;
      } catch {
        await sleep(250);
      }
    }
  }
}

try {
  await main();
} catch (e) {
  check("the browser test ran to the end", false, e.message);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
