// The vector masters for the browser's data package, lighter: the coordinates of path data and
// point lists rounded to a tenth of a point (under a third of a pixel on the sharpest screen the
// game draws for), which takes a seventh off the download. Transforms, sizes and colours are
// copied as they are. Folders named "sample" (the engine's own test pictures) stay out.
//   node pack_svg.mjs MEDIA_DIR OUT_DIR
import fs from "node:fs";
import path from "node:path";

const [src, out] = process.argv.slice(2);
if (!src || !out) {
  console.error("usage: node pack_svg.mjs MEDIA_DIR OUT_DIR");
  process.exit(2);
}

const number = /-?\d*\.\d+(?:e[-+]?\d+)?/gi;
function tenth(text) {
  let v = Math.round(Number(text) * 10) / 10;
  if (Object.is(v, -0)) v = 0;
  return String(v);
}
// A number that loses its point must stay apart from one that follows it without a space
// ("1.04.5" is 1.04 and .5: "1 0.5", not "10.5").
function roundAll(data) {
  return data.replace(number, (m, at, all) => tenth(m) + (/[\d.]/.test(all[at + m.length] || "") ? " " : ""));
}
export function lighter(svg) {
  return svg.replace(/(\s(?:d|points)=")([^"]*)(")/g, (_, a, data, b) => a + roundAll(data) + b);
}

fs.rmSync(out, { recursive: true, force: true });
let files = 0, before = 0, after = 0;
const walk = (dir, rel) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const from = path.join(dir, entry.name);
    const to = path.join(out, rel, entry.name);
    if (entry.isDirectory()) {
      if (entry.name !== "sample") walk(from, path.join(rel, entry.name));
    } else if (entry.name.endsWith(".svg")) {
      const text = fs.readFileSync(from, "utf8");
      const light = lighter(text);
      fs.mkdirSync(path.dirname(to), { recursive: true });
      fs.writeFileSync(to, light);
      files++;
      before += text.length;
      after += light.length;
    }
  }
};
walk(src, "");
fs.writeFileSync(path.join(out, ".made"), "");
console.log(`pack_svg: ${files} masters, ${before} -> ${after} bytes`);
