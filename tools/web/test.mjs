// The browser test: Debian's headless Chromium opens the built page from a local server on
// 127.0.0.1, at a phone's shape with touch, as a phone player would meet it:
// - the first visit, online: no installability errors, the service worker keeps the site;
// - the network gone: the game starts from the worker's cache with a fresh save, and the first
//   day is played through real touch events (a script of --script commands); the day's frames
//   are timed with the CPU slowed down four times, as on a cheap phone; two fingers at once, the
//   phone turned upright, the page hidden and shown, a reload that finds the money saved, a
//   second tab that must leave the save alone;
// - the network back with a rebuilt site: the new version installs in the background, waits
//   while the day runs, and takes over at the next start with the save kept;
// - a damaged save, the HTTP client against a server on another origin, and the busiest day
//   frame timed in a page of its own.
//   node test.mjs SITE_DIR SCRIPT OUT_DIR [CHECKS_DIR]
// With CHECKS_DIR (http_check.html, frame_check.html), also those two pages.
// Prints one line a check, "measure:" lines with figures, and "N passed, N failed" at the end;
// exits 1 when any failed.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Cdp } from "./cdp.mjs";
import { firstVisit, makeApp, mib } from "./pwa.mjs";
import { cut, serve } from "./serve.mjs";

const [builtSite, scriptPath, outDir, checksDir] = process.argv.slice(2);
if (!builtSite || !scriptPath || !outDir) {
  console.error("usage: node test.mjs SITE_DIR SCRIPT OUT_DIR [CHECKS_DIR]");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const templates = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../app/web");

// A 16:9 phone held sideways: 640x360 CSS pixels at two device pixels each.
const phone = { width: 640, height: 360, deviceScaleFactor: 2 };
const kFrameMs = 1000 / 60;
// A cheap phone: DevTools' CPU throttling, four times slower.
const kSlowdown = 4;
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

// Nearest-rank quantiles of a list of numbers.
function quantile(list, q) {
  if (!list.length) return NaN;
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
function frameFigures({ ms, gaps }) {
  const f = (n) => n.toFixed(1);
  const median = quantile(gaps, 0.5);
  return `${ms.length} frames: step and draw median ${f(quantile(ms, 0.5))} ms, p95 ${f(quantile(ms, 0.95))} ms, ` +
    `max ${f(Math.max(...ms))} ms; a frame every ${f(median)} ms (median), ${f(quantile(gaps, 0.95))} ms (p95): ` +
    `${Math.round(1000 / median)} frames a second`;
}

// One tab, attached through the browser's connection.
class Tab {
  static async open(cdp, name) {
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(cdp, name, targetId, sessionId);
    await tab.send("Runtime.enable");
    await tab.send("Page.enable");
    await tab.held("landscape");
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

  // The phone held sideways or upright.
  held(how) {
    const upright = how === "upright";
    return this.send("Emulation.setDeviceMetricsOverride", {
      width: upright ? phone.height : phone.width, height: upright ? phone.width : phone.height,
      deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
      screenOrientation: upright ? { type: "portraitPrimary", angle: 0 } : { type: "landscapePrimary", angle: 90 },
    });
  }

  slow(rate) {
    return this.send("Emulation.setCPUThrottlingRate", { rate });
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

  // Opens url and waits for the game's first frame; returns its time in ms, or null.
  async start(url, timeoutMs = 60000) {
    const mark = this.console.length;
    await this.send("Page.navigate", { url });
    const first = await this.waitConsole(/^grubbly: first frame (\d+) ms/, timeoutMs, mark);
    return first ? Number(first[1]) : null;
  }

  async shot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(outDir, file), Buffer.from(data, "base64"));
  }

  state() {
    return this.eval("Module.grubbly.state()");
  }

  // Fingers on the glass: one point, or several as [[x, y], ...], each with its own id.
  async touch(type, x, y) {
    const points = Array.isArray(x) ? x : [[x, y]];
    await this.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : points.map(([px, py], i) => ({ x: px, y: py, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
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
          console.log(`     shot ${c.file}: ${JSON.stringify({ ...shots[c.file], files: undefined })}`);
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

// What the page's service worker holds: its caches, the files in the game's, and whether it
// controls the page.
const kWorkerState = `(async () => {
  const sw = navigator.serviceWorker;
  const reg = await sw.getRegistration();
  const names = (await caches.keys()).sort();
  const files = [];
  for (const n of names) files.push((await (await caches.open(n)).keys()).length);
  return { names, files, controlled: !!sw.controller, waiting: !!(reg && reg.waiting),
           active: !!(reg && reg.active), version: await Module.grubbly.version() };
})()`;

async function waitFor(what, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await what();
    if (v || Date.now() > end) return v;
    await sleep(200);
  }
}

async function main() {
  // The site is served from a copy, which the update check rebuilds with a changed file.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "grubbly-site-"));
  const site = path.join(work, "site");
  fs.cpSync(builtSite, site, { recursive: true });
  const built = makeApp(site, templates); // the same as the build's: it is the same folder
  const visit = firstVisit(site);
  const biggest = Object.entries(visit.sizes).sort((a, b) => b[1] - a[1]).slice(0, 4);
  console.log(`measure: first visit, gzipped: ${mib(visit.total)} in ${Object.keys(visit.sizes).length} files (` +
    biggest.map(([f, n]) => `${f} ${mib(n)}`).join(", ") + ")");
  check("a first visit downloads at most 2.5 MiB gzipped", visit.total <= visit.goal,
    `${mib(visit.total)}, goal ${mib(visit.goal)}`);

  let server = await serve(site, 0);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  const origin = `http://127.0.0.1:${port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "grubbly-chromium-"));
  const browser = await startBrowser(profile);
  const cdp = await Cdp.connect(browser.url);
  const tabs = [];
  try {
    await cdp.send("Browser.grantPermissions", { origin, permissions: ["wakeLockScreen"] });
    const locale = process.env.GRUBBLY_WEB_LOCALE || "en_US";
    const address = `${base}?seed=1&locale=${encodeURIComponent(locale)}&now=2026-06-01T10:00`;
    const tab = await Tab.open(cdp, "first");
    tabs.push(tab);

    // --- The first visit: an installable app whose worker keeps the site -----------------------
    await tab.slow(kSlowdown);
    const firstMs = await tab.start(address);
    if (!check("the page draws its first frame", firstMs !== null)) throw new Error("no first frame");
    console.log(`measure: first drawn frame of a first visit, CPU ${kSlowdown}x slower: ${firstMs} ms after the page began to load`);
    const renderer = tab.console.find((l) => /drawing with the/.test(l));
    if (renderer) console.log(`     ${renderer}`);
    const kept = await waitFor(async () => {
      const w = await tab.eval(kWorkerState);
      return w.controlled && w.names.length === 1 && w.files[0] === built.files.length ? w : null;
    }, 30000);
    const worker = kept || (await tab.eval(kWorkerState));
    check("the service worker keeps every file of the site in a cache named by the build's content hash",
      kept !== null && worker.names[0] === `grubbly-${built.version}` && worker.version === built.version,
      JSON.stringify(worker));
    const { installabilityErrors } = await tab.send("Page.getInstallabilityErrors");
    check("Chromium finds the page installable", installabilityErrors.length === 0, JSON.stringify(installabilityErrors));
    const manifest = await tab.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    check("the manifest is read without errors: an app of its own, full screen, sideways, with its icons",
      manifest.errors.length === 0 && parsed.display === "fullscreen" && parsed.orientation === "landscape" &&
        parsed.icons.some((i) => i.purpose === "maskable") && parsed.icons.some((i) => i.sizes === "512x512"),
      JSON.stringify(manifest.errors));
    const icons = await tab.eval(`Promise.all(["favicon.ico", "apple-touch-icon.png", "LICENSE.txt"].map(
      (f) => fetch(f).then((r) => r.status + " " + r.headers.get("content-type"))))`);
    check("the favicon, the phone's home-screen icon and the licence are there", icons.every((r) => r.startsWith("200")),
      icons.join(", "));

    // --- Without a network: the game starts from the worker's cache ----------------------------
    // A fresh save (the worker's cache stays): the day's reward and the first burger again.
    await tab.send("Page.navigate", { url: base + "not-the-game" }); // same origin, game closed
    await sleep(500);
    await tab.eval(`new Promise((resolve, reject) => {
      localStorage.clear();
      const gone = indexedDB.deleteDatabase("/grubbly");
      gone.onsuccess = () => resolve(true);
      gone.onerror = () => reject(gone.error);
    })`);
    await tab.send("Page.navigate", { url: "about:blank" });
    await cut(server);
    const offline = await fetch(base).then(() => "answered", () => "refused");
    await tab.slow(kSlowdown);
    const offlineMs = await tab.start(address);
    if (!check("without a network the game starts from the cache", offlineMs !== null && offline === "refused",
      `the server ${offline}`)) throw new Error("no offline start");
    console.log(`measure: first drawn frame of a start from the cache, CPU ${kSlowdown}x slower: ${offlineMs} ms after the page began to load`);
    // The script plays at full speed: its waits are real time, and a slowed page falls behind them.
    await tab.slow(1);

    const script = await tab.eval(`Module.grubbly.parseScript(${JSON.stringify(fs.readFileSync(scriptPath, "utf8"))})`);
    if (!check("the script parses", script.error === "", script.error)) throw new Error("bad script");
    const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
    const silentBefore = await tab.eval(audioState);
    const before = await tab.state();
    const shots = await tab.play(script.commands);
    const after = await tab.state();
    const backed = shots["back.png"];
    check("the browser's back button is the game's back key (the menu asks before quitting)",
      backed && backed.scene === "mainMenu" && backed.alert === true && (await tab.eval("location.href")).startsWith(base),
      JSON.stringify(backed));
    const soundAfter = await tab.eval(audioState);
    check("sound waits for the first touch, then plays", silentBefore === "suspended" && soundAfter === "running",
      `${silentBefore} -> ${soundAfter}`);
    check("the first touch asks for full screen and the landscape lock",
      after.phone.fullscreen !== "not asked" && after.phone.orientation !== "not asked", JSON.stringify(after.phone));
    check("a fresh save starts with the daily reward, offline", before.cash === 4100, `G$${before.cash}`);
    check("the first burger was served and paid, offline", shots["paid.png"].scene === "game" && shots["paid.png"].cash > before.cash,
      `G$${before.cash} -> G$${shots["paid.png"].cash}`);
    // The day running on its own (customers coming in, sitting, waiting), on a cheap phone.
    const running = await tab.state();
    await tab.slow(kSlowdown);
    await tab.eval("Module.grubbly.frameTimes()");
    await sleep(6000);
    const day = await tab.eval("Module.grubbly.frameTimes()");
    await tab.slow(1);
    console.log(`measure: the first day's frames, CPU ${kSlowdown}x slower, ${phone.width}x${phone.height} at ` +
      `${phone.deviceScaleFactor} pixels a point: ${frameFigures(day)}`);

    // Two fingers at once: the game gets two touches, each with its own id.
    const [ax, ay] = await tab.toPage(80, 250);
    const [bx, by] = await tab.toPage(480, 250);
    await tab.touch("touchStart", [[ax, ay], [bx, by]]);
    await tab.touch("touchMove", [[ax + 10, ay - 10], [bx - 10, by - 10]]);
    await sleep(200);
    const twoDown = await tab.state();
    await tab.touch("touchEnd");
    await sleep(200);
    const noneDown = await tab.state();
    check("two fingers at once reach the game as two touches, each its own",
      twoDown.touches.length === 2 && twoDown.touches[0] !== twoDown.touches[1] && noneDown.touches.length === 0,
      `${JSON.stringify(twoDown.touches)} then ${JSON.stringify(noneDown.touches)}`);

    // The page hidden and shown again (as when the player switches apps): the game hears a
    // suspend at once and a resume on return, the sound pauses meanwhile, and the screen is let
    // go (the day comes back paused).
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
    check("the screen is kept on while the day runs, and let go when the page is hidden and the day paused",
      running.awake === "held" && hidden.awake === "off" && shown.awake === "off" && shown.overlay === "gamePause",
      `running ${running.awake}, hidden ${hidden.awake}, shown ${shown.awake} (${shown.overlay || "no pause menu"})`);

    // Upright, the game makes way for a picture asking to turn the phone, and is covered as if
    // hidden; turned back, it plays on.
    await tab.held("upright");
    await sleep(600);
    const upright = await tab.state();
    const picture = await tab.eval(`getComputedStyle(document.getElementById("turn")).display`);
    const uprightSound = await tab.eval(audioState);
    await tab.shot("upright.png");
    await tab.held("landscape");
    await sleep(800);
    const sideways = await tab.state();
    check("held upright, the page asks to turn the phone and the game is covered; turned back, it resumes",
      upright.turned && picture === "flex" && upright.suspends === shown.suspends + 1 && uprightSound === "suspended" &&
        !sideways.turned && sideways.resumes === shown.resumes + 1,
      `turned ${upright.turned}, picture ${picture}, suspends ${shown.suspends}->${upright.suspends}, ` +
        `sound ${uprightSound}, resumes ${shown.resumes}->${sideways.resumes}`);

    // A reload, still offline, reads the save back from the browser's storage.
    check("the reloaded page draws, offline", (await tab.start(address)) !== null);
    await sleep(1500);
    const reloaded = await tab.state();
    check("the money is still there after a reload", reloaded.cash === after.cash, `G$${reloaded.cash}`);
    await tab.shot("reloaded.png");

    // A second tab on the same save: told so, and nothing written.
    const second = await Tab.open(cdp, "second");
    tabs.push(second);
    await second.send("Page.navigate", { url: address });
    const elsewhere = await second.waitConsole(/^grubbly: open elsewhere/, 30000);
    const secondState = await second.state();
    check("a second tab says the game is open elsewhere", elsewhere !== null && secondState.phase === "stopped",
      JSON.stringify(secondState));
    await second.shot("second-tab.png");
    await cdp.send("Target.closeTarget", { targetId: second.targetId });
    const still = await tab.state();
    check("the first tab plays on with its money", still.phase === "running" && still.cash === after.cash,
      JSON.stringify({ phase: still.phase, cash: still.cash }));

    // --- The network back, with a rebuilt site --------------------------------------------------
    server = await serve(site, port);
    const page = path.join(site, "index.html");
    fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("</head>", '<meta name="grubbly-test" content="next">\n</head>'));
    const next = makeApp(site, templates);
    const oldVersion = built.version;
    await tab.eval("navigator.serviceWorker.getRegistration().then((r) => r.update())");
    const waiting = await waitFor(async () => {
      const w = await tab.eval(kWorkerState);
      return w.waiting ? w : null;
    }, 30000);
    await sleep(1000);
    const during = await tab.state();
    const duringWorker = await tab.eval(kWorkerState);
    check("a new version installs in the background and waits: the game plays on, on the old one",
      waiting !== null && next.version !== oldVersion && duringWorker.version === oldVersion &&
        duringWorker.names.includes(`grubbly-${next.version}`) && during.phase === "running" && during.cash === after.cash,
      JSON.stringify(duringWorker));
    const updatedMs = await tab.start(address);
    await sleep(1000);
    const updated = await tab.state();
    const updatedWorker = await tab.eval(kWorkerState);
    const marker = await tab.eval(`document.querySelector('meta[name="grubbly-test"]') ? "new page" : "old page"`);
    check("at the next start the new version takes over, the old cache goes, and the save is kept",
      updatedMs !== null && marker === "new page" && updatedWorker.version === next.version &&
        updatedWorker.names.length === 1 && updatedWorker.names[0] === `grubbly-${next.version}` && updated.cash === after.cash,
      `${marker}, ${JSON.stringify(updatedWorker)}, G$${updated.cash}`);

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
    const restarted = await tab.start(address);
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
      const checksBase = `http://127.0.0.1:${checks.address().port}`;
      try {
        const page = await Tab.open(cdp, "http");
        const apiBase = `http://127.0.0.1:${api.server.address().port}`;
        await page.send("Page.navigate", { url: `${checksBase}/http_check.html?api=${encodeURIComponent(apiBase)}` });
        const done = await page.waitConsole(/^http: done/, 60000);
        for (const line of page.console) {
          const m = /^http: (ok|FAIL) (.*?)(?:: (.*))?$/.exec(line);
          if (m) check("HTTP over fetch: " + m[2], m[1] === "ok", m[3] || "");
        }
        check("the HTTP check ran to its end", done !== null);
        await cdp.send("Target.closeTarget", { targetId: page.targetId });

        // The busiest day frame at the phone's shape, on a cheap phone.
        const frames = await Tab.open(cdp, "frames");
        await frames.slow(kSlowdown);
        await frames.send("Page.navigate", { url: `${checksBase}/frame_check.html?frames=300` });
        const measured = await frames.waitConsole(/^frame: (busiest .*)$/, 180000);
        const drawnWith = await frames.waitConsole(/^frame: (drawn with .*)$/, 1000);
        if (drawnWith) console.log(`     ${drawnWith[1]}`);
        await frames.shot("busiest-day.png");
        if (check("the busiest day frame was timed in the page", measured !== null))
          console.log(`measure: the ${measured[1]}, CPU ${kSlowdown}x slower, ${phone.width}x${phone.height} at ` +
            `${phone.deviceScaleFactor} pixels a point (goal: 60 frames a second)`);
        tabs.push(frames);
      } finally {
        api.close();
        checks.close();
      }
    }

    const errors = tabs.flatMap((t) => t.errors);
    check("no errors in the pages", errors.length === 0, errors.slice(0, 3).join(" | "));
  } finally {
    cdp.close();
    const exited = new Promise((r) => browser.child.once("exit", r));
    browser.child.kill("SIGTERM");
    await Promise.race([exited, sleep(5000)]);
    await cut(server);
    // Chromium's helpers may still be writing into the profile for a moment.
    for (let i = 0; i < 20; i++) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        break;
      } catch {
        await sleep(250);
      }
    }
    fs.rmSync(work, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (e) {
  check("the browser test ran to the end", false, e.message);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
