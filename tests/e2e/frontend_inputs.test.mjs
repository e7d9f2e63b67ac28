// The generated input controls in Chromium, through the desktop's content probe: addresses
// from buttons and links never open inside the desktop's page, whatever their scheme or
// target, while the action still reaches the stand-in; a form submits at once on Enter and
// the text field's change follows 400 ms later on the page clock; no press leaves a control.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  runClock,
  settle,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

/** The UI actions the stand-in received, as bodies, oldest first. */
async function actionsSent(agent) {
  return (await agent.requestsTo('/api/action')).map((r) => JSON.parse(r.body));
}

/** Shows `components` in a fresh probe widget whose clicks are counted; resolves with its index. */
async function showControls(page, components) {
  return page.evaluate((list) => {
    // The new widget's frame draws on the next render, after those already shown.
    const shown = document.querySelectorAll('[data-testid="widget-frame"]').length;
    window.__devodizProbes.showContent({ components: list });
    return shown;
  }, components);
}

/** The id the desktop gave the probe widget at `index`. */
async function widgetIdOf(page, index) {
  return page.evaluate(
    (i) => document.querySelectorAll('[data-testid="widget-frame"]')[i].dataset.widgetId,
    index,
  );
}

/**
 * Starts counting the clicks inside the probe widget that were not stopped on their way up:
 * the page's handlers (the widget frame's among them) see events at the root, after the
 * controls, so a click that reaches the document would also reach the frame.
 */
async function countFrameClicks(page, index) {
  await until(
    page,
    (i) =>
      !!document
        .querySelectorAll('[data-testid="widget-frame"]')
        [i]?.querySelector('[data-testid="generated-content"]'),
    index,
    'the probe widget',
  );
  await page.evaluate((i) => {
    const frame = document.querySelectorAll('[data-testid="widget-frame"]')[i];
    window.__frameClicks = 0;
    document.addEventListener('click', (event) => {
      if (frame.contains(event.target)) window.__frameClicks += 1;
    });
  }, index);
}

describe('input controls in Chromium', { timeout: 180_000 }, () => {
  let site;
  let agent;
  let page;
  let suite;
  const dialogs = [];

  before(async () => {
    suite = await startChromiumSuite('frontend-inputs', { desktop: true });
    ({ site, agent, page } = suite);
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });
  });

  after(async () => {
    await suite?.cleanup();
  });

  it('opens nothing for script and data addresses, whatever the target', async () => {
    const hostile = [
      ['javascript:alert(1)', '_blank'],
      [' JAVASCRIPT:alert(2)', '_self'],
      ['data:text/html,<script>alert(3)</script>', '_top'],
      ['vbscript:msgbox(4)', '_self'],
    ];
    const components = hostile.flatMap(([url, target], i) => [
      { type: 'button', id: `b${i}`, label: `button ${i}`, url, target },
      { type: 'link', id: `l${i}`, label: `link ${i}`, href: url, target },
    ]);
    components.push({ type: 'link', id: 'bare', label: 'bare link' });
    const frame = await showControls(page, components);
    await countFrameClicks(page, frame);
    const before = page.url();
    await page.evaluate(() => {
      window.__stayed = true;
    });

    for (const { label } of components) {
      await page.getByText(label, { exact: true }).click();
    }
    await settle(600);

    assert.equal(page.context().pages().length, 1, 'no new page opened');
    assert.deepEqual(dialogs, []);
    assert.equal(page.url(), before);
    assert.equal(
      await page.evaluate(
        () => window.__stayed === true && !!document.querySelector('[data-testid="desktop"]'),
      ),
      true,
      'the desktop page is the same document',
    );
    assert.equal(await page.evaluate(() => window.__frameClicks), 0);
    const sent = await waitFor(
      async () => {
        const all = await actionsSent(agent);
        return all.length >= components.length && all;
      },
      { what: 'every action at the stand-in' },
    );
    assert.deepEqual(
      sent.map((body) => [body.action, body.id]),
      components.map((c) => [c.type === 'button' ? 'button_press' : 'link_click', c.id]),
    );
    assert.deepEqual(Object.keys(sent.at(-1)), ['command', 'widget_id', 'action', 'id', 'url']);
    assert.equal(sent.at(-1).url, '');
    // The probe spawns a real widget, whose id the desktop chooses.
    const widgetId = await widgetIdOf(page, frame);
    assert.deepEqual(new Set(sent.map((body) => body.widget_id)), new Set([widgetId]));
  });

  it('opens an outside address in a new page without opener; a disabled button opens nothing', async () => {
    const outside = `${site.url}/outside-page`;
    const frame = await showControls(page, [
      {
        type: 'button',
        id: 'go',
        label: 'outside button',
        url: outside,
        target: '_self',
      },
      {
        type: 'link',
        id: 'go-link',
        label: 'outside link',
        url: outside,
        target: '_top',
      },
      {
        type: 'button',
        id: 'off',
        label: 'disabled button',
        url: outside,
        disabled: true,
      },
    ]);
    await countFrameClicks(page, frame);
    const before = page.url();
    const already = (await actionsSent(agent)).length;

    for (const label of ['outside button', 'outside link']) {
      const opened = page.context().waitForEvent('page');
      await page.getByText(label, { exact: true }).click();
      const popup = await opened;
      await popup.waitForLoadState('domcontentloaded');
      assert.equal(popup.url(), outside);
      assert.deepEqual(await popup.evaluate(() => [window.opener, document.referrer]), [null, '']);
      await popup.close();
    }
    await page.getByText('disabled button', { exact: true }).click({ force: true });
    await settle(600);

    assert.equal(page.context().pages().length, 1);
    assert.equal(page.url(), before);
    assert.equal(await page.evaluate(() => window.__frameClicks), 0);
    const sent = (await actionsSent(agent)).slice(already);
    assert.deepEqual(
      sent.map((body) => [body.action, body.id]),
      [
        ['button_press', 'go'],
        ['link_click', 'go-link'],
      ],
    );
  });

  it('submits a form at once on Enter; the text follows 400 ms later; nothing reloads', async () => {
    const frame = await showControls(page, [
      {
        type: 'form',
        id: 'f',
        children: [
          { type: 'text_field', id: 't', placeholder: 'name' },
          { type: 'slider', id: 's', label: 'Level' },
          { type: 'button', id: 'b', label: 'Send' },
        ],
      },
    ]);
    await countFrameClicks(page, frame);
    await page.evaluate(() => {
      window.__stayed = true;
    });
    const already = (await actionsSent(agent)).length;
    const since = async () => (await actionsSent(agent)).slice(already);

    const field = page.getByPlaceholder('name');
    await field.click();
    await field.pressSequentially('abc');
    await field.press('Enter');
    const first = await waitFor(
      async () => {
        const sent = await since();
        return sent.length >= 2 && sent;
      },
      { what: 'the submit actions' },
    );
    await settle(300);
    assert.deepEqual(
      (await since()).map((b) => [b.action, b.id, b.value]),
      [
        ['text_submitted', 't', 'abc'],
        ['form_submit', 'f', undefined],
      ],
      `only the submits before the page clock moves (first: ${JSON.stringify(first)})`,
    );
    await runClock(page, 399);
    assert.equal((await since()).length, 2);
    await runClock(page, 1);
    const changed = await waitFor(
      async () => (await since()).find((b) => b.action === 'text_changed'),
      { what: 'text_changed' },
    );
    assert.equal(changed.value, 'abc');

    await page.locator('[data-control="slider"] input').click();
    await page.getByText('Send', { exact: true }).click();
    await settle(400);
    assert.equal(await page.evaluate(() => window.__stayed), true, 'the page did not reload');
    assert.equal(await page.evaluate(() => window.__frameClicks), 0, 'no press reached the frame');
    const kinds = (await since()).map((b) => b.action);
    assert.ok(kinds.includes('slider_changed'), kinds.join());
    assert.equal(kinds.at(-1), 'button_press');
    assert.equal(kinds.filter((k) => k === 'form_submit').length, 1, 'the button did not submit');
  });
});
