// Lints the tree's Python files with ruff (its checker as shipped in the npm package, since the
// distribution has no ruff) under the settings of ruff.toml. Prints each finding as
// path:row:column code message and exits 1 when there is any.
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { PositionEncoding, Workspace } from '@astral-sh/ruff-wasm-nodejs';

const root = resolve(import.meta.dirname, '../../..');

/** The subset of TOML that ruff.toml keeps to: [section] headers and `key = value` lines. */
function readSettings(path) {
  const settings = {};
  let section = settings;
  for (const [index, raw] of readFileSync(path, 'utf8').split('\n').entries()) {
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) continue;
    const header = /^\[([\w.-]+)\]$/.exec(line);
    if (header) {
      section = header[1].split('.').reduce((at, key) => (at[key] ??= {}), settings);
      continue;
    }
    const entry = /^([\w-]+)\s*=\s*(.+)$/.exec(line);
    if (!entry) throw new Error(`${path}:${index + 1}: not a "key = value" line`);
    section[entry[1]] = JSON.parse(entry[2]);
  }
  return settings;
}

// The tracked Python files, so nothing under build/ or node_modules/ is read.
const files = execFileSync('git', ['ls-files', '*.py'], { cwd: root, encoding: 'utf8' })
  .split('\n')
  .filter(Boolean);
const workspace = new Workspace(readSettings(join(root, 'ruff.toml')), PositionEncoding.Utf16);
let findings = 0;
for (const file of files) {
  for (const d of workspace.check(readFileSync(join(root, file), 'utf8'))) {
    findings += 1;
    const { row, column } = d.start_location;
    console.log(`${file}:${row}:${column}: ${d.code ?? 'syntax'} ${d.message}`);
  }
}
console.log(`ruff ${Workspace.version()}: ${files.length} files, ${findings} findings`);
process.exitCode = findings === 0 ? 0 : 1;
