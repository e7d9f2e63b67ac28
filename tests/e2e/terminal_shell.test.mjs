// The terminal app in the real shell with a real bash on a real pty: the first tab's shell has
// the body's size and echoes what is typed key by key; each tab has a shell of its own; closing
// a tab, or the app, ends its shells; minimising keeps the history; right-click copies the
// selection to the system clipboard, and under headless sway to the compositor's clipboard
// (wl-paste). The open app is kept as build/artifacts/terminal-app.png.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { alive, descendants, runSwayScenario, waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const ENTER = '\uE007';
const ELEMENT_KEY = 'element-6066-11e4-a52f-4a2b0af6b2ca';
const ACTIVE = '[data-testid="pty-terminal"]:not(.hidden)';

// What the suites do with the active terminal of `session`'s desktop.
function terminalPage(current) {
  // The active terminal's screen, one text line per row.
  const screenText = () =>
    current().exec((css) => {
      const rows = document.querySelector(`${css} .xterm-rows`);
      return rows ? [...rows.children].map((row) => row.textContent).join('\n') : '';
    }, ACTIVE);

  const screenShows = (text, timeout, what) =>
    waitFor(async () => (await screenText()).includes(text), { timeout, what }).catch(
      async (error) => {
        const dom = await current().exec(
          () =>
            document
              .querySelector('[data-surface="terminal"]')
              ?.querySelector('[data-testid="pty-terminal"]')
              ?.outerHTML.slice(0, 2500) ?? 'none',
        );
        throw new Error(
          `${error.message}; screen ${JSON.stringify(await screenText())}; the terminal now: ${dom.slice(-1500)}`,
        );
      },
    );

  // Types `text` key by key into the active terminal, then Enter.
  const typeLine = async (text) => {
    const field = await current().find(`${ACTIVE} textarea`);
    await current().request('POST', `/element/${field}/value`, { text: `${text}${ENTER}` });
  };

  const clickTitle = async (title) => current().click(await current().find(`[title="${title}"]`));

  // Asks the shell its size and checks it is the body's: as many rows as the view draws, and
  // as many columns as fit its width.
  const sizeFillsBody = async () => {
    await typeLine('stty size');
    await screenShows('\n', 2_000, 'the size');
    await waitFor(async () => /\n\d+ \d+\s*\n/.test(await screenText()), {
      timeout: 2_000,
      what: 'the answer of stty size',
    });
    const [rows, cols] = (await screenText())
      .match(/\n(\d+) (\d+)\s*\n/)
      .slice(1)
      .map(Number);
    const room = await current().exec((css) => {
      const view = document.querySelector(css);
      const measure = view.querySelector('.xterm-char-measure-element');
      const box = view.getBoundingClientRect();
      const cell = measure.getBoundingClientRect().width / measure.textContent.length;
      return {
        rows: view.querySelector('.xterm-rows').children.length,
        width: box.width,
        cell,
        label: document.querySelector('[data-testid="terminal-tab"]').textContent,
      };
    }, ACTIVE);
    assert.equal(room.label, 'Terminal 1');
    assert.equal(rows, room.rows);
    assert.ok(cols * room.cell <= room.width + 1, `${cols} columns fit ${room.width} px`);
    assert.ok((cols + 2) * room.cell > room.width, `${cols} columns fill ${room.width} px`);
  };
  return { screenText, screenShows, typeLine, clickTitle, sizeFillsBody };
}

describe('terminal app in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let session;

  before(async () => {
    desktop = await startRealDesktop('terminal-shell', {
      env: { SHELL: '/bin/bash' },
      beforeShell: (agent) => {
        for (const file of ['.bash_profile', '.bashrc'])
          writeFileSync(join(agent.home.home, file), "PS1='$ '\n");
      },
    });
    ({ session } = desktop);
  });

  after(async () => {
    await desktop?.stop();
  });

  const { screenText, screenShows, typeLine, clickTitle, sizeFillsBody } = terminalPage(
    () => session,
  );
  const bashes = () => descendants(session.shellPid).filter((p) => p.comm === 'bash');

  it('opens "Terminal 1" with a shell the size of its body that echoes within 2 s', async () => {
    await clickTitle('Terminal');
    await waitFor(async () => bashes().length === 1, { timeout: 10_000, what: 'the first bash' });
    await screenShows('$', 10_000, 'the prompt');
    await sizeFillsBody();
    await typeLine('echo h""i');
    await waitFor(async () => /\nhi\s*(\n|$)/.test(await screenText()), {
      timeout: 2_000,
      what: 'hi',
    });
    await desktop.screenshot('terminal-app.png');
  });

  it('gives a second tab its own shell and ends a closed tab’s program within 3 s', async () => {
    await clickTitle('New Tab');
    await waitFor(async () => bashes().length === 2, { timeout: 10_000, what: 'a second bash' });
    await screenShows('$', 10_000, 'the second prompt');
    assert.ok(!(await screenText()).includes('hi'), 'the second tab shows the first one’s output');
    await typeLine('sleep 1000');
    const sleeper = await waitFor(
      () => descendants(session.shellPid).find((p) => p.comm === 'sleep') ?? false,
      { timeout: 5_000, what: 'sleep 1000' },
    );
    await session.click(await session.find('[aria-label="Close Terminal 2"]'));
    await waitFor(() => !alive(sleeper.pid), { timeout: 3_000, what: 'sleep to end' });
    await waitFor(() => bashes().length === 1, { timeout: 3_000, what: 'its bash to end' });
  });

  it('keeps the history over minimise and show', async () => {
    await clickTitle('Minimize');
    await waitFor(
      () => session.exec(() => document.querySelector('[data-surface="terminal"]').dataset.shown),
      { what: 'the hidden terminal' },
    ).then(async () => {
      assert.equal(
        await session.exec(() => document.querySelector('[data-surface="terminal"]').dataset.shown),
        'false',
      );
    });
    await clickTitle('Terminal');
    await screenShows('stty size', 3_000, 'the history after showing');
    assert.equal(bashes().length, 1);
  });

  it('copies the selection to the clipboard on right-click within 2 s', async () => {
    await typeLine('echo copy""me');
    await waitFor(async () => /\ncopyme/.test(await screenText()), { what: 'copyme' });
    // Double-click selects the word under the pointer, as a person would pick it.
    const word = await session.exec((css) => {
      const rows = [...document.querySelector(`${css} .xterm-rows`).children];
      const row = rows.findLast((r) => r.textContent.startsWith('copyme'));
      const box = row.getBoundingClientRect();
      return { x: Math.round(box.left + 12), y: Math.round(box.top + box.height / 2) };
    }, ACTIVE);
    const at = { type: 'pointerMove', origin: 'viewport', x: word.x, y: word.y };
    await session.perform([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          at,
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
          { type: 'pause', duration: 100 },
          { type: 'pointerDown', button: 2 },
          { type: 'pointerUp', button: 2 },
        ],
      },
    ]);
    await waitFor(
      () =>
        session
          .exec(() => window.__DEVODIZ__.invoke('plugin:clipboard-manager|read_text'))
          .then((text) => text === 'copyme'),
      { timeout: 2_000, what: 'copyme on the clipboard' },
    );
  });

  it('ends every shell within 3 s when the app closes', async () => {
    await clickTitle('New Tab');
    await waitFor(() => bashes().length === 2, { timeout: 10_000, what: 'two bashes' });
    const pids = bashes().map((p) => p.pid);
    await clickTitle('Close');
    await waitFor(() => pids.every((pid) => !alive(pid)), {
      timeout: 3_000,
      what: 'every bash to end',
    });
    assert.equal(
      await session.exec(() => document.querySelector('[data-surface="terminal"]') === null),
      true,
    );
  });
});

// The same app on a 1920 × 1080 session: the shell still fills its body, kept as
// build/artifacts/terminal-app-1920x1080.png.
describe('terminal app in a 1920 × 1080 session', { timeout: 120_000 }, () => {
  let desktop;
  after(async () => {
    await desktop?.stop();
  });
  const { screenShows, clickTitle, sizeFillsBody } = terminalPage(() => desktop.session);

  it('opens a shell the size of its larger body', async () => {
    desktop = await startRealDesktop('terminal-shell-1920', {
      screen: '1920x1080',
      env: { SHELL: '/bin/bash' },
      beforeShell: (agent) => {
        for (const file of ['.bash_profile', '.bashrc'])
          writeFileSync(join(agent.home.home, file), "PS1='$ '\n");
      },
    });
    await clickTitle('Terminal');
    await screenShows('$', 10_000, 'the prompt');
    await sizeFillsBody();
    await desktop.screenshot('terminal-app-1920x1080.png');
  });
});

const haveWayland =
  spawnSync('sh', ['-c', 'command -v sway && command -v wl-paste && command -v wtype']).status ===
  0;

describe('terminal app under headless sway', { timeout: 150_000 }, () => {
  it(
    "copies a tab's selection on right-click to the compositor's clipboard within 2 s",
    { skip: !haveWayland && 'sway, wl-clipboard or wtype is not installed' },
    async () => {
      const report = await runSwayScenario(
        'terminal_sway_scenario.mjs',
        ['webdriver.mjs', 'sway-shell.mjs', 'harness.mjs', 'png.mjs'],
        120_000,
      );
      const { steps } = report;
      assert.deepEqual(
        report.errors,
        [],
        `${report.errors.join('\n')}\n${JSON.stringify(steps)}\n--- log ---\n${report.log}`,
      );
      assert.equal(steps.keyStatus, 0);
      assert.notEqual(steps.before, 'copyme', 'the word was on the clipboard before the copy');
      assert.equal(steps.pasted, 'copyme');
    },
  );
});
