// Markdown and inline SVG in the real shell: a highlighted python block and a table drawn by
// WebKit, an SVG whose script never runs, and a Markdown link that reaches the system's opener
// (a stub xdg-open first on PATH) while the desktop page stays where it is.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { readCalls, sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const LINK = 'http://127.0.0.1:9/docs';

const MARKDOWN = [
  '## Build notes',
  '',
  '```python',
  'def greet(name):',
  '    # say hello',
  '    return f"hello {name}" * 2',
  '```',
  '',
  '| Step | Time |',
  '| --- | --- |',
  '| compile | 12 s |',
  '| link | 3 s |',
  '',
  `Read [the docs](${LINK}) next. <img src=x onerror="window.__mdMarker=1">`,
].join('\n');

const SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">' +
  '<script>window.__svgMarker = 1</script>' +
  '<circle cx="60" cy="60" r="40" fill="#007aff" onload="window.__svgMarker = 2">' +
  '<animate attributeName="r" values="40;50;40" dur="1s" repeatCount="indefinite"/></circle>' +
  '<a><animate attributeName="href" values="#a;javascript:window.__svgMarker=3" dur="0.1s" fill="freeze"/>' +
  '<text x="30" y="115">tap</text></a></svg>';

describe('markdown and inline SVG in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let xdgOpen;

  before(async () => {
    desktop = await startRealDesktop('layout-shell');
    xdgOpen = desktop.home.stub('xdg-open');
    await desktop.session.exec(
      (markdown, svg) =>
        window.__devodizProbes.showContent({
          components: [
            { type: 'markdown', content: markdown },
            { type: 'animated_svg', content: svg, width: 140, height: 140 },
          ],
        }),
      MARKDOWN,
      SVG,
    );
  });

  after(async () => {
    await desktop?.stop();
  });

  it('draws the highlighted block, the table and the SVG without its script', async () => {
    const drawn = await waitFor(
      () =>
        desktop.session.exec(() => {
          const frame = document.querySelector('[data-testid="widget-frame"]');
          const keyword = frame?.querySelector('pre .token.keyword');
          if (!keyword) return null;
          return {
            keyword: [keyword.textContent, getComputedStyle(keyword).color],
            block: getComputedStyle(frame.querySelector('pre')).backgroundColor,
            cells: [...frame.querySelectorAll('td')].map((td) => td.textContent),
            circle:
              frame
                .querySelector('[data-testid="safe-markup-drawing"]')
                ?.shadowRoot?.querySelector('circle') != null,
            scripts: frame.querySelectorAll('script').length,
            rawHtml: frame.textContent.includes('<img src=x'),
          };
        }),
      { timeout: 20_000, what: 'the highlighted markdown' },
    );
    assert.deepEqual(drawn, {
      keyword: ['def', 'rgb(86, 156, 214)'],
      block: 'rgb(30, 30, 30)',
      cells: ['compile', '12 s', 'link', '3 s'],
      circle: true,
      scripts: 0,
      rawHtml: true,
    });
    // Long enough for a load handler or a 0.1 s animation to have run.
    await sleep(600);
    assert.deepEqual(
      await desktop.session.exec(() => [window.__svgMarker ?? null, window.__mdMarker ?? null]),
      [null, null],
    );
    await desktop.screenshot('renderer-markdown.png');
  });

  it('hands a Markdown link to xdg-open once, and the page stays', async () => {
    const appUrl = await desktop.session.request('GET', '/url');
    await desktop.session.click(await desktop.session.find('[data-testid="widget-frame"] p a'));
    await waitFor(() => readCalls(xdgOpen).length > 0, {
      timeout: 10_000,
      what: 'xdg-open to be called',
    });
    await sleep(500);
    assert.deepEqual(
      readCalls(xdgOpen).map((call) => call.args),
      [[LINK]],
    );
    assert.equal(await desktop.session.request('GET', '/url'), appUrl);
    assert.equal((await desktop.session.handles()).length, 1);
  });
});
