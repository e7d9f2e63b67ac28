// The desktop's widgets in the real shell: SPAWN_UI from the stand-in on its socket draws four
// frames on the grid (the screenshot widgets-grid.png), and a WebDriver pointer drag moves a
// frame, which keeps its place until the next layout run.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

// Each frame's title, footer and on-screen left and top edge.
function frames() {
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((frame) => {
    const box = frame.getBoundingClientRect();
    return {
      id: frame.dataset.widgetId,
      footer: frame.querySelector('[data-testid="frame-footer"]')?.textContent ?? null,
      left: Math.round(box.left),
      top: Math.round(box.top),
    };
  });
}

describe('desktop widgets in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('desktop-widgets');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  const framesNow = () => desktop.session.exec(frames);
  // Polls until two readings 300 ms apart agree: the frames have finished gliding.
  const settled = async (count) => {
    let last = '';
    return waitFor(
      async () => {
        const now = await framesNow();
        const text = JSON.stringify(now);
        const same = now.length === count && text === last;
        last = text;
        if (!same) await sleep(300);
        return same && now;
      },
      { timeout: 15_000, what: `${count} frames at rest` },
    );
  };

  it('draws four SPAWN_UI widgets on the grid, then a dragged frame stays until a layout run', async () => {
    await desktop.agent.emit('SPAWN_UI', {
      query: 'four kinds',
      components: [
        { type: 'chart', title: 'Visitors', data: [] },
        { type: 'table', columns: ['City', 'Share'], rows: [['Oslo', '41 %']] },
        { type: 'markdown', content: '# Notes\nA few lines.' },
        { type: 'weather', city: 'Oslo' },
      ],
    });
    const placed = await settled(4);
    // The weather card has no footer; the others are labelled by type, three in the top row.
    assert.deepEqual(
      placed.map((f) => f.footer),
      ['Chart', 'Table', 'Markdown', null],
    );
    assert.equal(new Set(placed.slice(0, 3).map((f) => f.top)).size, 1);
    assert.ok(placed[3].top > placed[0].top);
    await desktop.screenshot('widgets-grid.png');

    const table = await desktop.session.find(
      `[data-widget-id="${placed[1].id}"] [data-testid="frame-content"]`,
    );
    await desktop.session.drag(table, 120, 60);
    const dragged = await settled(4);
    assert.deepEqual([dragged[1].left - placed[1].left, dragged[1].top - placed[1].top], [120, 60]);
    assert.deepEqual(
      dragged.filter((_, i) => i !== 1),
      placed.filter((_, i) => i !== 1),
    );

    // A fifth widget changes the count: the run puts the dragged frame back on the grid.
    await desktop.agent.emit('SPAWN_UI', {
      components: [{ type: 'text', content: 'fifth' }],
    });
    const again = await settled(5);
    assert.deepEqual(again.slice(0, 4), placed);
  });
});
