// Makes the built page an installable app that starts offline: writes the web app manifest and
// the service worker into the site folder, from the templates beside the page's code, with the
// worker's file list and version read off the folder itself (nothing kept by hand falls out of
// step). Then measures what a first visit downloads.
//   node pwa.mjs SITE_DIR TEMPLATE_DIR [REPORT.json]
// Prints "first visit: ..." and writes the figures to REPORT.json when given.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

export const kWorker = "sw.js";
export const kManifest = "manifest.webmanifest";
// The goal for the first visit: everything the worker keeps, as a host sends it gzipped.
export const kFirstVisitGoal = 2.5 * 1024 * 1024;

// Every file of the site, as paths relative to it with "/" between folders, sorted.
export function siteFiles(site) {
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.name.startsWith(".")) continue;
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile()) out.push(path.relative(site, full).split(path.sep).join("/"));
    }
  };
  walk(site);
  return out.sort();
}

// A PNG's width and height, from its header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  if (b.length < 24 || b.toString("latin1", 12, 16) !== "IHDR") throw new Error(`${file} is not a PNG`);
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

function writeManifest(site, templateDir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(templateDir, "manifest.json"), "utf8"));
  const dir = path.join(site, "icons");
  const names = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith(".png")).sort() : [];
  manifest.icons = names.map((name) => {
    const [w, h] = pngSize(path.join(dir, name));
    return { src: `icons/${name}`, sizes: `${w}x${h}`, type: "image/png", purpose: /maskable/.test(name) ? "maskable" : "any" };
  });
  if (!manifest.icons.some((i) => i.sizes === "192x192") || !manifest.icons.some((i) => i.sizes === "512x512"))
    throw new Error("the manifest needs icons of 192 and 512 pixels in icons/");
  fs.writeFileSync(path.join(site, kManifest), JSON.stringify(manifest, null, 2) + "\n");
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

// Writes the manifest and the worker; returns the version and the first visit's figures.
export function makeApp(site, templateDir) {
  writeManifest(site, templateDir);
  const files = siteFiles(site).filter((f) => f !== kWorker);
  if (!files.includes("index.html")) throw new Error(`${site} has no index.html`);
  const hash = crypto.createHash("sha256");
  for (const f of files) {
    const body = fs.readFileSync(path.join(site, f));
    hash.update(`${f}\0${body.length}\0`);
    hash.update(body);
  }
  const version = hash.digest("hex").slice(0, 16);
  const template = fs.readFileSync(path.join(templateDir, kWorker), "utf8");
  if (!template.includes('"@VERSION@"') || !template.includes('"@FILES@"'))
    throw new Error(`${kWorker} template lacks its placeholders`);
  const worker = template.replace('"@VERSION@"', JSON.stringify(version)).replace('"@FILES@"', JSON.stringify(files));
  fs.writeFileSync(path.join(site, kWorker), worker);

  return { version, files, ...firstVisit(site, [...files, kWorker]) };
}

// What a first visit downloads: every file the worker keeps, and the worker, gzipped.
export function firstVisit(site, files = siteFiles(site)) {
  const sizes = Object.fromEntries(files.map((f) => [f, gzipSize(path.join(site, f))]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  return { sizes, total, goal: kFirstVisitGoal };
}

export const mib = (n) => (n / (1024 * 1024)).toFixed(2) + " MiB";

export function describe(report) {
  const big = Object.entries(report.sizes).sort((a, b) => b[1] - a[1]);
  const top = big.slice(0, 4).map(([f, n]) => `${f} ${mib(n)}`).join(", ");
  const rest = big.slice(4).reduce((a, [, n]) => a + n, 0);
  return `first visit: ${mib(report.total)} gzipped in ${big.length} files (${top}, ` +
    `the rest ${mib(rest)}); goal at most ${mib(report.goal)}` + (report.version ? `; version ${report.version}` : "");
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [site, templateDir, reportFile] = process.argv.slice(2);
  if (!site || !templateDir) {
    console.error("usage: node pwa.mjs SITE_DIR TEMPLATE_DIR [REPORT.json]");
    process.exit(2);
  }
  try {
    const report = makeApp(site, templateDir);
    console.log(describe(report));
    if (reportFile) fs.writeFileSync(reportFile, JSON.stringify(report, null, 2) + "\n");
  } catch (e) {
    console.error("pwa.mjs: " + e.message);
    process.exit(1);
  }
}
