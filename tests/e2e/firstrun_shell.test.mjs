// The first-run setup in the real shell, its agent reporting an unfinished setup, with a `which`
// stand-in first on PATH: one that finds no tool shows the dependency onboarding with seven
// install rows (onboarding.png), whose install alert is accepted through WebDriver; one that
// finds every tool never draws it and opens the wizard on step 0 (wizard.png).
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

const TOOLS = [
  'audio_cli',
  'bluetoothctl',
  'brightnessctl',
  'nmcli',
  'playerctl',
  'wlr-randr',
  'wlrctl',
];

// A desktop whose agent asks for the setup wizard, with `which` answering as `script` says.
function startWithWhich(name, script) {
  return startRealDesktop(name, {
    intro: 'keep',
    beforeShell: async (agent) => {
      writeFileSync(join(agent.home.bin, 'which'), `#!/bin/sh\n${script}\n`, { mode: 0o755 });
      await agent.route({
        method: 'GET',
        path: '/api/onboarding',
        json: { dev: false, complete: false },
        times: 5,
      });
    },
  });
}

// Whether the element of `css` has ever been in the page since the watch began.
const watch = (css) =>
  (window.__seen = { css, found: document.querySelector(css) !== null }) &&
  new MutationObserver(() => {
    if (document.querySelector(css)) window.__seen.found = true;
  }).observe(document.body, { childList: true, subtree: true });

const wizardStep = () =>
  document.querySelector('[data-testid="wizard-step"]:not([data-leaving])')?.dataset.step ?? null;
const opaque = (css) => {
  const found = document.querySelector(css);
  return found !== null && getComputedStyle(found).opacity === '1';
};

describe('first-run setup in the real shell, no tool found', { timeout: 240_000 }, () => {
  let desktop;
  before(async () => {
    desktop = await startWithWhich('firstrun-none', 'exit 1');
  });
  after(async () => {
    await desktop?.stop();
  });

  it('lists seven missing tools, alerts the install answer, continues to step 0', async () => {
    const { session } = desktop;
    await waitFor(() => session.exec(opaque, '[data-testid="system-tool-card"]'), {
      timeout: 30_000,
      what: 'the dependency onboarding',
    });
    const rows = await session.exec(() =>
      [...document.querySelectorAll('[data-testid="dependency-row"]')].map((r) => ({
        key: r.dataset.key,
        status: r.querySelector('[data-testid="dependency-status"]').textContent,
        button: r.querySelector('button')?.textContent ?? null,
        capitalised: getComputedStyle(r.querySelector('[data-testid="dependency-title"]'))
          .textTransform,
      })),
    );
    assert.deepEqual(
      rows,
      TOOLS.map((key) => ({
        key,
        status: 'Missing dependency',
        button: 'Install',
        capitalised: 'capitalize',
      })),
    );
    assert.equal(
      await session.exec(
        () => document.querySelectorAll('[data-testid="dependency-installed"]').length,
      ),
      0,
    );
    await desktop.screenshot('onboarding.png');

    const install = await session.find(
      '[data-testid="dependency-row"][data-key="audio_cli"] button',
    );
    await session.click(install);
    const text = await waitFor(() => session.request('GET', '/alert/text').catch(() => null), {
      timeout: 10_000,
      what: 'the install alert',
    });
    assert.equal(
      text,
      'Automatic installation is currently limited. Please use your package manager to install audio_cli.',
    );
    await session.request('POST', '/alert/accept', {});
    const row = await waitFor(
      () =>
        session.exec(() => {
          const r = document.querySelector('[data-testid="dependency-row"][data-key="audio_cli"]');
          const button = r?.querySelector('button')?.textContent;
          return button === 'Install'
            ? r.querySelector('[data-testid="dependency-status"]').textContent
            : null;
        }),
      { what: 'the install mark cleared' },
    );
    assert.equal(row, 'Missing dependency');

    const onward = await session.find('[data-testid="system-tool-card"] > div:last-child button');
    await session.click(onward);
    assert.equal(await waitFor(() => session.exec(wizardStep), { what: 'wizard step 0' }), '0');
    assert.equal(
      await session.exec(() => document.querySelector('[data-testid="system-tool-check"]')),
      null,
    );
  });
});

describe('first-run setup in the real shell, every tool found', { timeout: 240_000 }, () => {
  let desktop;
  before(async () => {
    desktop = await startWithWhich('firstrun-all', 'echo "/usr/bin/$1"');
  });
  after(async () => {
    await desktop?.stop();
  });

  it('never draws the onboarding and opens the wizard on step 0', async () => {
    const { session } = desktop;
    await session.exec(watch, '[data-testid="system-tool-check"]');
    assert.equal(
      await waitFor(() => session.exec(wizardStep), { timeout: 30_000, what: 'wizard step 0' }),
      '0',
    );
    await waitFor(() => session.exec(opaque, '[data-testid="wizard-card"]'), {
      what: 'the card in place',
    });
    assert.equal(await session.exec(() => window.__seen.found), false);
    assert.equal(await session.exec(() => document.activeElement?.id), 'wizard-field-USER_NAME');
    await desktop.screenshot('wizard.png');
  });
});
