// The desktop in the real shell (WebKitGTK without compositing) at 1280 × 800 and 1920 × 1080,
// driven by WebDriver clicks and keys and checked by element positions, a screenshot of each
// step under build/artifacts/: closing the selected widget brings the others back, an answer
// that arrives during a clear stays, a card tap lays a visible tint that Escape lifts, big
// answers in column 2 keep their header and cross on screen, fifty widgets scroll to the last;
// and with a hung agent the dock still answers while a question runs, which then ends with its
// error once the offline banner shows.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { sleep, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const text = (content) => ({ type: 'text', content });
const ESCAPE = '\uE00C';
const ENTER = '\uE007';

// Every frame's panel box, its opacity and its close button's box, in workspace order.
function frameBoxes() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, height: r.height };
  };
  return [...document.querySelectorAll('[data-testid="widget-frame"]')].map((frame) => {
    const close = frame.querySelector('[data-window-control] button');
    return {
      id: frame.dataset.widgetId,
      opacity: Number(getComputedStyle(frame).opacity),
      frame: box(frame.querySelector('[data-testid="frame-panel"]')),
      close: close ? box(close) : null,
    };
  });
}

const within = (b, screen) =>
  b.left >= 0 && b.top >= 0 && b.right <= screen.width + 0.5 && b.bottom <= screen.height + 0.5;

for (const [width, height] of [
  [1280, 800],
  [1920, 1080],
]) {
  const screen = { width, height };
  const at = `${width}x${height}`;

  describe(`the desktop within reach in the real shell at ${at}`, { timeout: 280_000 }, () => {
    let desktop;
    before(async () => {
      desktop = await startRealDesktop(`desktop-reach-${at}`, { screen: at });
    });
    after(async () => {
      await desktop?.stop();
    });

    const exec = (fn, ...args) => desktop.session.exec(fn, ...args);
    const frames = () => exec(frameBoxes);
    const settled = async (ready, what) => {
      let seen = [];
      let last = '';
      // Ready and at rest: the same boxes twice, the glides and fades over.
      await waitFor(
        async () => {
          seen = await frames();
          const now = JSON.stringify(seen);
          const rested = now === last;
          last = now;
          if (!rested) await sleep(300);
          return rested && ready(seen);
        },
        { timeout: 20_000, interval: 200, what },
      ).catch((error) => {
        throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
      });
      return seen;
    };
    const count = (n) => (seen) => seen.length === n && seen.every((f) => f.opacity === 1);
    // A WebDriver click at the centre of the first element `css` matches.
    const click = async (css) => desktop.session.click(await desktop.session.find(css));
    const clearAll = async () => {
      if ((await frames()).length === 0) return;
      await click('[title="Clear Windows"]');
      await settled((seen) => seen.length === 0, 'the workspace cleared');
    };

    it('closing the selected widget brings the others back; a clear keeps late answers', async () => {
      await desktop.agent.emit('SPAWN_UI', {
        query: 'q',
        components: [text('a'), text('b'), text('c')],
      });
      const [first] = await settled(count(3), 'three frames');
      await click(`[data-widget-id="${first.id}"] [data-testid="frame-content"]`);
      await settled(
        (seen) => seen.map((f) => f.opacity).join() === '1,0,0',
        'the others slid away',
      );
      await click(`[data-widget-id="${first.id}"] [data-window-control] button`);
      const left = await settled(count(2), 'the other two back');
      assert.ok(
        left.every((f) => within(f.frame, screen)),
        JSON.stringify(left),
      );
      await desktop.screenshot(`reach-${at}-select-close.png`);

      // An answer that lands within the clear's 600 ms stays; only the widgets slid out go.
      await click('[title="Clear Windows"]');
      await desktop.agent.emit('SPAWN_UI', { query: 'late', components: [text('late')] });
      await sleep(1_500);
      const kept = await settled(count(1), 'the late answer alone');
      assert.notEqual(kept[0].id, left[0].id);
      assert.ok(within(kept[0].frame, screen), JSON.stringify(kept));
      await desktop.screenshot(`reach-${at}-late-answer.png`);
      await clearAll();
    });

    it('a card tap lays a visible tint over the desktop, and Escape lifts it', async () => {
      await desktop.agent.emit('SPAWN_UI', {
        query: 'w',
        components: [{ type: 'weather', city: 'Oslo' }],
      });
      const [weather] = await settled(count(1), 'the weather card');
      await click(`[data-widget-id="${weather.id}"] [data-testid="frame-content"]`);
      const layer = await waitFor(
        () =>
          exec(() => {
            const blur = document.querySelector('[data-testid="blur-layer"]');
            if (!blur || !document.querySelector('[data-detail-view]')) return null;
            return getComputedStyle(blur).backgroundColor;
          }),
        { timeout: 15_000, what: 'the detail view and its layer' },
      );
      // Without compositing no blur is drawn: the layer must show itself as a tint.
      const alpha = Number(/rgba\([^)]*,\s*([\d.]+)\)/.exec(layer)?.[1] ?? 1);
      assert.ok(alpha >= 0.15, `the layer is ${layer}`);
      await desktop.screenshot(`reach-${at}-detail.png`);
      await desktop.session.chord(ESCAPE);
      await waitFor(
        () =>
          exec(
            () =>
              !document.querySelector('[data-detail-view]') &&
              !document.querySelector('[data-testid="blur-layer"]'),
          ),
        { what: 'the detail view closed by Escape' },
      );
      await clearAll();
    });

    it('big answers in column 2 keep their header and cross on screen', async () => {
      await desktop.agent.emit('SPAWN_UI', {
        query: 'big',
        components: [
          text('x'),
          { type: 'llm_chat' },
          { type: 'card', layout: 'resume', title: 'CV' },
        ],
      });
      const placed = await settled(
        (seen) =>
          count(3)(seen) &&
          seen.every(
            (f) =>
              f.frame.left >= 0 &&
              f.frame.right <= screen.width + 0.5 &&
              f.frame.top >= 0 &&
              f.frame.height <= screen.height * 0.8 + 1 &&
              f.close !== null &&
              within(f.close, screen),
          ),
        'three frames within reach',
      );
      await desktop.screenshot(`reach-${at}-column-2.png`);
      // The llm_chat's own header cross closes its widget.
      await click(
        `[data-widget-id="${placed[1].id}"] [data-testid="llm-chat"] button[aria-label="Close"]`,
      );
      await settled(
        (seen) => seen.length === 2 && !seen.some((f) => f.id === placed[1].id),
        "the llm_chat closed by its header's cross",
      );
      await clearAll();
    });

    if (width === 1280) {
      it('fifty widgets scroll to the last', async () => {
        await desktop.agent.emit('SPAWN_UI', {
          query: 'many',
          components: Array.from({ length: 50 }, (_, i) => text(`w${i}`)),
        });
        await settled(count(50), 'fifty frames');
        const scrolls = await exec(() => {
          const box = document.querySelector('[data-testid="widget-scroll"]');
          const over = box.scrollHeight > box.clientHeight;
          box.scrollTop = box.scrollHeight;
          return over;
        });
        assert.equal(scrolls, true);
        await settled((seen) => within(seen.at(-1).frame, screen), 'the last frame on screen');
        await desktop.screenshot(`reach-${at}-fifty.png`);
        await clearAll();
      });

      it('with a hung agent the dock answers during a question, which ends once offline', async () => {
        const { agent, session } = desktop;
        await agent.route({ method: 'POST', path: '/chat', delay_ms: 600_000 });
        await click('[data-testid="chat-input"]');
        await session.perform([
          {
            type: 'key',
            id: 'keyboard',
            actions: [...`hello${ENTER}`].flatMap((value) => [
              { type: 'keyDown', value },
              { type: 'keyUp', value },
            ]),
          },
        ]);
        await waitFor(
          () => exec(() => document.querySelector('[data-bar-element="spinner"]') !== null),
          { what: 'the question in flight' },
        );
        await settled((seen) => seen.length === 0, 'the workspace cleared for the question');
        // Away from the input (a click on the empty desktop), the bar shows its dock again.
        await click('[data-testid="desktop-area"]');
        await waitFor(
          () =>
            exec(
              () => document.querySelector('[data-testid="chat-bar"]').dataset.expanded === 'false',
            ),
          { what: 'the bar folded' },
        );
        await click('[title="Notifications"]');
        await waitFor(
          () =>
            exec(() => {
              const center = document.querySelector('[data-testid="notification-center"]');
              return center !== null && getComputedStyle(center).display !== 'none';
            }),
          { what: 'the notification center opened during the question' },
        );
        await desktop.screenshot(`reach-${at}-hung-dock.png`);
        // The center lies over the whole desktop: closed as the agent closes it.
        await agent.emit('UI_COMMAND', { surface: 'notificationDashboard', action: 'close' });
        await waitFor(
          () =>
            exec(
              () =>
                getComputedStyle(document.querySelector('[data-testid="notification-center"]'))
                  .display === 'none',
            ),
          { what: 'the notification center closed' },
        );
        // Every check now hangs to its deadline: after two the banner shows, and the question
        // in flight ends at once with its connection error.
        await agent.control('health', { mode: 'slow', delay_ms: 600_000 });
        await waitFor(() => exec(() => document.querySelector('[role="status"]') !== null), {
          timeout: 40_000,
          what: 'the offline banner',
        });
        const ended = await waitFor(
          () =>
            exec(() =>
              document.querySelector('[data-bar-element="spinner"]') === null
                ? [...document.querySelectorAll('[data-testid="widget-frame"]')].map(
                    (f) => f.textContent,
                  )
                : null,
            ),
          { timeout: 5_000, what: 'the question ended' },
        );
        assert.ok(
          ended.some((t) => /Connection failed/.test(t)),
          JSON.stringify(ended),
        );
        await agent.control('health', { mode: 'ok' });
      });
    }
  });
}
