import { afterEach, describe, expect, it } from 'vitest';
import { sanitizeHtml, sanitizeSvg } from './sanitize';

const svg = (inner: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">${inner}</svg>`;

declare global {
  interface Window {
    __sanitizeMarker?: boolean;
  }
}

afterEach(() => {
  document.body.innerHTML = '';
  delete window.__sanitizeMarker;
});

const RUN = 'window.__sanitizeMarker=true';

// Each case: what must not be in the cleaned markup (lower-cased).
const HOSTILE: [string, string, string[]][] = [
  [
    'a script element',
    svg(`<script>${RUN}</script><rect width="1" height="1"/>`),
    ['<script', 'marker'],
  ],
  ['an onload handler', svg(`<rect onload="${RUN}" width="1"/>`), ['onload', 'marker']],
  ['a javascript: link', svg(`<a href="javascript:${RUN}"><text>x</text></a>`), ['javascript:']],
  [
    'an <animate> writing href',
    svg(`<a><animate attributeName="href" to="javascript:${RUN}"/><text>x</text></a>`),
    ['<animate', 'javascript:'],
  ],
  [
    'an <animate> smuggling the URL in values',
    svg(`<a><animate attributeName="href" values="#a;javascript:${RUN}"/><text>x</text></a>`),
    ['<animate', 'javascript:'],
  ],
  [
    'a <set> on xlink:href',
    svg(
      `<a xmlns:xlink="http://www.w3.org/1999/xlink"><set attributeName="xlink:href" to="javascript:${RUN}"/><text>x</text></a>`,
    ),
    ['<set', 'javascript:'],
  ],
  [
    'a <foreignObject> with an iframe',
    svg(`<foreignObject><iframe src="javascript:${RUN}"></iframe></foreignObject>`),
    ['foreignobject', '<iframe', 'javascript:'],
  ],
  [
    'a <use> of a data: document',
    svg(`<use href="data:image/svg+xml,&lt;svg/&gt;#x"/>`),
    ['<use', 'data:'],
  ],
  ['a <use> of a foreign document', svg(`<use href="http://127.0.0.1:9/x.svg#a"/>`), ['<use']],
  [
    'a style with url(javascript:)',
    svg(`<rect style="fill: url(javascript:${RUN})" width="1"/>`),
    ['javascript:'],
  ],
  [
    'a style with an escaped url(javascript:)',
    svg(`<rect style="background: url(java\\73 cript:${RUN})" width="1"/>`),
    ['javascript:', 'java\\73'],
  ],
  [
    'a <style> element with url(javascript:)',
    svg(`<style>rect { fill: url("javascript:${RUN}") }</style><rect width="1"/>`),
    ['javascript:'],
  ],
];

describe('sanitizeSvg', () => {
  it.each(HOSTILE)('removes %s, and nothing of it runs', (_name, markup, absent) => {
    const cleaned = sanitizeSvg(markup);
    for (const text of absent) {
      expect(cleaned.toLowerCase()).not.toContain(text.toLowerCase());
    }
    document.body.innerHTML = cleaned;
    document.body.querySelectorAll('a, rect').forEach((el) => {
      el.dispatchEvent(new MouseEvent('click', { bubbles: true }));
      el.dispatchEvent(new Event('load'));
    });
    expect(window.__sanitizeMarker).toBeUndefined();
  });

  it('keeps shapes, a <style> and declarative animations unchanged', () => {
    const markup = svg(
      '<style>.dot { fill: #007aff; }</style>' +
        '<circle class="dot" cx="5" cy="5" r="3">' +
        '<animateTransform attributeName="transform" type="rotate" from="0 5 5" to="360 5 5" dur="2s" repeatCount="indefinite"></animateTransform>' +
        '<animate attributeName="r" values="3;4;3" dur="1s" repeatCount="indefinite"></animate>' +
        '</circle>' +
        '<use href="#dot-def"></use>' +
        '<rect style="fill: url(#grad)" width="1" height="1"></rect>',
    );
    expect(sanitizeSvg(markup)).toBe(markup);
  });

  it('gives "" for anything but a text', () => {
    expect([sanitizeSvg(undefined), sanitizeSvg(42), sanitizeSvg({ svg: '<svg/>' })]).toEqual([
      '',
      '',
      '',
    ]);
  });
});

// Each case: a style that would fetch from the beacon, in a <style>, a style attribute or a fill.
const BEACON = 'http://127.0.0.1:9/beacon';
const FETCHING: [string, string][] = [
  ['@import url()', `<style>@import url(${BEACON}.css); rect { fill: red }</style>`],
  ['@import of a string', `<style>@import "${BEACON}.css";</style>`],
  ['@font-face', `<style>@font-face { font-family: x; src: url(${BEACON}.woff) }</style>`],
  [
    'an attribute selector leaking by url()',
    `<style>input[value^=a] { background: url(${BEACON}?a) }</style>`,
  ],
  ['an escaped url()', `<style>rect { background: \\75 rl(${BEACON}) }</style>`],
  ['image-set()', `<style>rect { background-image: image-set("${BEACON}" 1x) }</style>`],
  [
    'a url() hidden behind a fragment',
    `<style>rect { fill: url(#a( ) ; stroke: url(${BEACON}) }</style>`,
  ],
  ['a url() never closed', `<style>rect { fill: url(${BEACON}</style>`],
  ['a style attribute', `<rect style="fill: url('${BEACON}')" width="1"/>`],
  ['a fill', `<rect fill="url(${BEACON}#g)" width="1"/>`],
];

describe('sanitizeSvg and outside loads', () => {
  it.each(FETCHING)('removes %s and keeps the rest of the style', (_name, inner) => {
    const cleaned = sanitizeSvg(svg(inner));
    expect(cleaned).not.toContain('127.0.0.1');
    expect(cleaned).not.toMatch(/@import|@font-face|\\/i);
  });

  it('keeps url(#id) and the rules around a removed one', () => {
    const cleaned = sanitizeSvg(
      svg(`<style>@import url(${BEACON}); .a { fill: url(#grad) } .b { stroke: blue }</style>`),
    );
    expect(cleaned).toContain('<style> .a { fill: url(#grad) } .b { stroke: blue }</style>');
  });

  it('cleans 80 KB of open url() calls in time proportional to their length', () => {
    // A pattern that backtracked took seconds here; a scan takes a few milliseconds (the
    // bound leaves room for a loaded machine).
    const style = svg(`<style>rect { fill: ${'url('.repeat(20_000)} javascript:x }</style>`);
    const start = performance.now();
    sanitizeSvg(style);
    expect(performance.now() - start).toBeLessThan(1_000);
  });
});

describe('sanitizeHtml', () => {
  it('keeps HTML and inline SVG, drops handlers, scripts and script links', () => {
    const cleaned = sanitizeHtml(
      `<p onclick="${RUN}">Hi <a href="javascript:${RUN}">x</a> <a href="https://example.org/">ok</a></p>` +
        `<img src=x onerror="${RUN}"><script>${RUN}</script>` +
        svg(`<circle r="1"/>`),
    );
    expect(cleaned).not.toMatch(/onclick|onerror|javascript:|<script/i);
    expect(cleaned).toContain('<a href="https://example.org/">ok</a>');
    expect(cleaned).toContain('<circle r="1"></circle>');
  });
});
