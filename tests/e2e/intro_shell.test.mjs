// The start-up intro and a sticky in the real shell: three scripted unread notifications rise
// as toasts while the intro runs (the screenshot intro-toasts.png), then SPAWN_STICKY pins a
// light-blue "Call Ada" note once the intro is over (sticky.png).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { decodePng } from './lib/png.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const UNREAD = [
  { id: 'a', title: 'Backup finished', body: 'Your files were copied to the archive disk.' },
  { id: 'b', title: 'Calendar', body: 'Stand-up with the team in ten minutes.' },
  { id: 'c', title: 'Battery at 20 %' },
];
// The CSS colour of 0xFFB3E5FC.
const LIGHT_BLUE = [179, 229, 252];

/** The share of pixels of `box` (CSS px, device ratio 1) within 12 of `rgb` per channel. */
function share(png, box, rgb) {
  const { width, channels, pixels } = decodePng(png);
  let hits = 0;
  let all = 0;
  for (let y = Math.ceil(box.top); y < Math.floor(box.bottom); y += 1) {
    for (let x = Math.ceil(box.left); x < Math.floor(box.right); x += 1) {
      const i = (y * width + x) * channels;
      all += 1;
      if (rgb.every((c, k) => Math.abs(pixels[i + k] - c) <= 12)) hits += 1;
    }
  }
  return all === 0 ? 0 : hits / all;
}

describe('start-up intro and stickies in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('intro-shell', {
      intro: 'keep',
      beforeShell: (agent) =>
        agent.route({
          method: 'GET',
          // With its query, so that the notification center's own list keeps its answer.
          path: '/api/notifications?limit=15',
          json: { status: 'success', history: UNREAD },
        }),
    });
  });

  after(async () => {
    await desktop?.stop();
  });

  it('shows three toasts during the intro, then a "Call Ada" sticky', async () => {
    const { agent, session } = desktop;
    const toasts = await waitFor(
      () =>
        session.exec(() => {
          const found = [...document.querySelectorAll('[data-testid="startup-toast"]')];
          // Each fades in over 0.6 s: wait until the newest is opaque.
          if (found.length < 3 || getComputedStyle(found[2]).opacity !== '1') return null;
          return found.map(
            (t) => t.querySelector('[data-testid="startup-toast-title"]').textContent,
          );
        }),
      { timeout: 20_000, what: 'three opaque toasts' },
    );
    assert.deepEqual(toasts, ['Backup finished', 'Calendar', 'Battery at 20 %']);
    const asked = (await agent.requestsTo('/api/notifications'))
      .map((r) => r.target)
      .filter((target) => target.endsWith('limit=15'));
    assert.deepEqual(asked, ['/api/notifications?limit=15'], 'the intro asked once');
    await desktop.screenshot('intro-toasts.png');

    await waitFor(
      () => session.exec(() => document.querySelector('[data-testid="intro-layer"]') === null),
      { timeout: 20_000, what: 'the end of the intro' },
    );
    await waitFor(async () => (await agent.state()).event_streams > 0, {
      what: "the shell's event stream",
    });
    await agent.emit('SPAWN_STICKY', { content: 'Call Ada', color: '0xFFB3E5FC' });
    const note = await waitFor(
      () =>
        session.exec(() => {
          const found = document.querySelector('[data-testid="sticky-note"]');
          if (!found) return null;
          const box = found.getBoundingClientRect();
          return {
            text: found.textContent,
            background: getComputedStyle(found).backgroundColor,
            // The middle half of the note: clear of its tilted edges and of its text's first line.
            inner: {
              left: box.left + box.width / 4,
              right: box.right - box.width / 4,
              top: box.top + box.height / 2,
              bottom: box.bottom - box.height / 4,
            },
          };
        }),
      { timeout: 10_000, what: 'the sticky note' },
    );
    assert.equal(note.text, 'Call Ada');
    assert.equal(note.background, 'rgb(179, 229, 252)');
    await sleep(300);
    const png = await desktop.screenshot('sticky.png');
    assert.ok(share(png, note.inner, LIGHT_BLUE) > 0.9, 'the note is not light blue on screen');
  });
});
