#!/usr/bin/env node
// Writes the characters the scene labels' bundled font has glyphs for, as ranges of code points,
// from the font's character map (format 4: the Basic Multilingual Plane). The labels keep only
// these characters: the text library would fetch a fallback font from a network address for any
// other. Run from the repository root after changing the font; the output is committed.
import { readFileSync, writeFileSync } from "node:fs";

const FONT = "frontend/src/simulation/scene/assets/DejaVuSans.ttf";
const OUT = "frontend/src/simulation/scene/label-font-coverage.ts";

const font = readFileSync(FONT);
const tables = font.readUInt16BE(4);
let cmap = -1;
for (let i = 0; i < tables; i++) {
  const record = 12 + 16 * i;
  if (font.toString("latin1", record, record + 4) === "cmap")
    cmap = font.readUInt32BE(record + 8);
}
if (cmap < 0) throw new Error("the font has no character map");

let subtable = -1;
for (let i = 0; i < font.readUInt16BE(cmap + 2); i++) {
  const record = cmap + 4 + 8 * i;
  const platform = font.readUInt16BE(record);
  const encoding = font.readUInt16BE(record + 2);
  const at = cmap + font.readUInt32BE(record + 4);
  if (platform === 3 && encoding === 1 && font.readUInt16BE(at) === 4)
    subtable = at;
}
if (subtable < 0) throw new Error("the font has no Unicode BMP character map");

const segments = font.readUInt16BE(subtable + 6) / 2;
const ends = subtable + 14;
const starts = ends + 2 * segments + 2;
const deltas = starts + 2 * segments;
const offsets = deltas + 2 * segments;
const covered = [];
for (let s = 0; s < segments; s++) {
  const end = font.readUInt16BE(ends + 2 * s);
  const start = font.readUInt16BE(starts + 2 * s);
  const delta = font.readUInt16BE(deltas + 2 * s);
  const offset = font.readUInt16BE(offsets + 2 * s);
  for (let c = start; c <= end && c !== 0xffff; c++) {
    let glyph;
    if (offset === 0) {
      glyph = (c + delta) & 0xffff;
    } else {
      const at = offsets + 2 * s + offset + 2 * (c - start);
      glyph = font.readUInt16BE(at);
      if (glyph !== 0) glyph = (glyph + delta) & 0xffff;
    }
    if (glyph !== 0) covered.push(c);
  }
}

const ranges = [];
for (const c of covered) {
  const last = ranges.at(-1);
  if (last && last[1] === c - 1) last[1] = c;
  else ranges.push([c, c]);
}
const text = ranges
  .map(([a, b]) =>
    a === b ? a.toString(36) : `${a.toString(36)}-${b.toString(36)}`,
  )
  .join(",");
const lines = text.match(/.{1,96}(,|$)/g);
writeFileSync(
  OUT,
  "// Made by tools/scene-assets/make-label-font-coverage.mjs from the bundled label font: the code\n" +
    "// points it has glyphs for, as base-36 ranges.\n" +
    "export const LABEL_FONT_COVERAGE =\n" +
    lines
      .map((l, i) => `  '${l}'${i === lines.length - 1 ? ";" : " +"}`)
      .join("\n") +
    "\n",
);
console.log(`${covered.length} characters in ${ranges.length} ranges`);
