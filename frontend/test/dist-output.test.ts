// @vitest-environment node
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { beforeAll, describe, expect, it } from 'vitest';

// The build output is packed into the executable and must work on a first
// start with no network: everything it refers to has to be a file of its own
// under /assets/. Only the page and the stylesheets are scanned, since library
// code legitimately contains URL strings it never loads at start-up.
// Stylesheet comments (licence banners) are dropped first: they are never fetched.

const distDir = join(import.meta.dirname, '..', 'dist');
const assetsDir = join(distDir, 'assets');

let indexHtml = '';
let assetNames: string[] = [];
let stylesheets: { name: string; text: string }[] = [];

beforeAll(() => {
  if (!existsSync(join(distDir, 'index.html'))) {
    throw new Error('dist/index.html is missing: run "npm run build" before "npm test".');
  }
  indexHtml = readFileSync(join(distDir, 'index.html'), 'utf8');
  assetNames = readdirSync(assetsDir);
  stylesheets = assetNames
    .filter((name) => name.endsWith('.css'))
    .map((name) => ({
      name,
      text: readFileSync(join(assetsDir, name), 'utf8').replace(/\/\*[\s\S]*?\*\//g, ''),
    }));
});

describe('built page', () => {
  it('is the bare page with an empty root element', () => {
    expect(indexHtml).toMatch(/^<!doctype html>/i);
    expect(indexHtml).toContain('<html lang="en">');
    expect(indexHtml).toContain('<meta charset="UTF-8" />');
    expect(indexHtml).toContain(
      '<meta name="viewport" content="width=device-width, initial-scale=1.0" />',
    );
    expect(indexHtml).toContain('<title>DevodIZ</title>');
    expect(indexHtml).toContain('<div id="root"></div>');
  });

  it('loads its module and stylesheet by absolute /assets/ paths with crossorigin', () => {
    const script = /<script type="module" crossorigin src="\/assets\/([^"]+\.js)"><\/script>/.exec(
      indexHtml,
    );
    const style = /<link rel="stylesheet" crossorigin href="\/assets\/([^"]+\.css)">/.exec(
      indexHtml,
    );

    expect(script, 'entry module tag').not.toBeNull();
    expect(style, 'stylesheet tag').not.toBeNull();
    expect(assetNames).toContain(script?.[1]);
    expect(assetNames).toContain(style?.[1]);
  });

  it('refers to every local file by an absolute /assets/ path that exists', () => {
    const refs = [...indexHtml.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1] ?? '');

    expect(refs.length).toBeGreaterThan(0);
    for (const ref of refs) {
      expect(ref).toMatch(/^\/assets\/[^/]+$/);
      expect(assetNames).toContain(ref.slice('/assets/'.length));
    }
  });
});

describe('no outside address', () => {
  const outside = /https?:\/\/|\/\/fonts\.|@import\s+url\(/i;

  it('in the page', () => {
    expect(indexHtml).not.toMatch(outside);
  });

  it('in any stylesheet', () => {
    expect(stylesheets.length).toBeGreaterThan(0);
    for (const { name, text } of stylesheets) {
      expect(outside.exec(text), name).toBeNull();
    }
  });
});

describe('fonts', () => {
  const families = ['open-sans', 'nunito', 'nunito-sans'];

  it('are emitted as WOFF2 and WOFF files, never inlined', () => {
    for (const family of families) {
      const files = assetNames.filter((n) => n.startsWith(`${family}-`) && n.includes('-normal-'));
      expect(
        files.some((n) => n.endsWith('.woff2')),
        family,
      ).toBe(true);
      expect(
        files.some((n) => n.endsWith('.woff')),
        family,
      ).toBe(true);
    }
    // A library's small inline pictures (the code editor's) are no font.
    for (const { name, text } of stylesheets) {
      expect(/url\(\s*["']?data:(?!image\/)/i.exec(text), name).toBeNull();
    }
  });

  it('are referenced from the stylesheet by /assets/ paths that exist', () => {
    const fontRefs = stylesheets.flatMap(({ text }) =>
      [...text.matchAll(/url\(\s*["']?([^"')]+\.woff2?)["']?\s*\)/g)].map((m) => m[1] ?? ''),
    );

    expect(fontRefs.length).toBeGreaterThan(0);
    for (const ref of fontRefs) {
      expect(ref).toMatch(/^\/assets\/[^/]+$/);
      expect(assetNames).toContain(ref.slice('/assets/'.length));
    }
  });
});

// Probes are the names areas register for the e2e suites; they exist in test builds only.
function probeNames(): string[] {
  const names: string[] = ['__devodizProbes'];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(path);
      } else if (/\.tsx?$/.test(entry.name)) {
        const text = readFileSync(path, 'utf8');
        for (const m of text.matchAll(/registerProbe\(\s*'[^']+',\s*'([^']+)'/g)) {
          names.push(m[1] ?? '');
        }
      }
    }
  };
  walk(join(import.meta.dirname, '..', 'src'));
  return names;
}

// A text each library carries in its own code whatever the bundler renames (p5 and d3 reach
// their sandbox frames as their own browser scripts, with their banners).
const heavy: [string, RegExp][] = [
  ['monaco-editor', /monaco-editor|MonacoEnvironment/],
  ['three', /WebGLRenderer/],
  ['p5', /p5\.prototype|p5\.instance|p5\.Renderer2D/],
  ['maplibre-gl', /maplibregl|maplibre-gl/],
  ['pmtiles', /PMTiles/],
  ['xterm.js', /xterm-helper-textarea/],
  ['d3', /d3-selection|d3-transition|d3js\.org/],
  ['@xyflow/react', /react-flow__/],
  ['jszip', /JSZip/],
  // refractor's core, as its own error text: the name itself is minified away.
  ['refractor', /refractor|Unknown language: `/],
  // highlight.js's core, by a warning it carries.
  ['highlight.js', /Falling back to no-highlight mode/],
];

/**
 * The product's entry chunk, compressed as the shell packs it: what every start
 * must load and parse before the first paint. Surfaces, detail views and heavy
 * libraries load later, each in a chunk of its own.
 */
const ENTRY_BROTLI_BUDGET = 200 * 1024;

function entryName(): string {
  const entry = /<script type="module" crossorigin src="\/assets\/([^"]+\.js)">/.exec(
    indexHtml,
  )?.[1];
  if (!entry) throw new Error('the page names no entry module');
  return entry;
}

const scripts = () =>
  assetNames
    .filter((n) => n.endsWith('.js'))
    .map((name) => ({ name, text: readFileSync(join(assetsDir, name), 'utf8') }));

describe('chunks', () => {
  it('carry p5 and d3, each in a chunk of its own that holds no other heavy library', () => {
    for (const library of ['p5', 'd3']) {
      const holders = scripts().filter(({ text }) =>
        heavy.some(([name, marker]) => name === library && marker.test(text)),
      );
      expect(holders.length, library).toBe(1);
      const others = heavy.filter(
        ([name, marker]) => name !== library && marker.test(holders[0]?.text ?? ''),
      );
      expect(
        others.map(([name]) => name),
        library,
      ).toEqual([]);
    }
  });

  it('carry the flow-view library of the workflow canvas in a lazy chunk', () => {
    const marker = heavy.find(([name]) => name === '@xyflow/react')?.[1];
    expect(marker).toBeDefined();
    const holders = scripts().filter(({ text }) => marker?.test(text));
    expect(holders.map(({ name }) => name)).not.toEqual([]);
    expect(holders.map(({ name }) => name)).not.toContain(entryName());
  });

  it('hold no probe and no probe worker in the release build', () => {
    const names = probeNames();
    expect(names).toContain('showFailingWidget');
    // The code editor's language workers are the library's own code (the TypeScript worker
    // carries every word of its standard library as text): no probe can be in them.
    const editorWorker = /^(css|html|json|ts|editor)\.worker-/;
    for (const { name, text } of scripts().filter(({ name }) => !editorWorker.test(name))) {
      for (const probe of names) {
        // As the string a registration would carry: a bare word (a grammar's keyword) is no probe.
        const quoted = ['"', "'", '`'].some((quote) => text.includes(`${quote}${probe}${quote}`));
        expect(quoted, `${probe} in ${name}`).toBe(false);
      }
    }
    expect(assetNames.some((n) => n.startsWith('echo.worker-'))).toBe(false);
  });

  it('keep StateClient in one file, which every lazy chunk shares', () => {
    const holders = scripts().filter(({ text }) => text.includes('[StateClient]'));
    expect(holders.map((h) => h.name)).toHaveLength(1);
  });

  it('keep the entry chunk within its Brotli budget', () => {
    const name = entryName();
    const packed = brotliCompressSync(readFileSync(join(assetsDir, name))).length;
    expect(packed, `${name}: ${packed} bytes as Brotli`).toBeLessThanOrEqual(ENTRY_BROTLI_BUDGET);
  });

  it("reach none of the heavy libraries from the entry chunk's static imports", () => {
    const entry = entryName();
    const reached = new Set<string>();
    const visit = (name: string) => {
      if (reached.has(name)) {
        return;
      }
      reached.add(name);
      const text = readFileSync(join(assetsDir, name), 'utf8');
      // Static imports only: `import(` is a lazy chunk.
      for (const m of text.matchAll(
        /(?:^|[;}\s])import\s*(?:[\w*{}\s,$]+from\s*)?["']\.\/([^"']+\.js)["']/g,
      )) {
        visit(m[1] ?? '');
      }
    };
    visit(entry);
    for (const name of reached) {
      const text = readFileSync(join(assetsDir, name), 'utf8');
      for (const [library, marker] of heavy) {
        expect(marker.test(text), `${library} in ${name}`).toBe(false);
      }
    }
  });
});
