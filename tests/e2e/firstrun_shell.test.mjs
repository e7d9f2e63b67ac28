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
    // The page's own alerts start with the bridge token's invisible mark (zero-width
    // characters), by which the shell tells them from a foreign frame's; the words follow it.
    assert.match(text, /^[\u200b\u200c]+Automatic/);
    assert.equal(
      text.replace(/^[\u200b\u200c]+/, ''),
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

  it('saves exactly what was typed key by key into every field', async () => {
    const { session, agent } = desktop;
    // Key events to whatever has the focus, as a keyboard sends them: nothing sets a value.
    const keys = (text) =>
      session.perform([
        {
          type: 'key',
          id: 'keyboard',
          actions: [...text].flatMap((key) => [
            { type: 'keyDown', value: key },
            { type: 'keyUp', value: key },
          ]),
        },
      ]);
    const TAB = '\uE004';
    const ENTER = '\uE007';
    const onStep = (n) =>
      waitFor(async () => (await session.exec(wizardStep)) === String(n), {
        what: `wizard step ${n}`,
      });
    const press = async (label) => {
      const id = await session.exec((name) => {
        const found = [...document.querySelectorAll('[data-testid="wizard-card"] button')]
          .filter((b) => b.textContent === name)
          .at(-1);
        if (found) found.dataset.pressMe = 'yes';
        return found !== undefined;
      }, label);
      assert.ok(id, label);
      await session.click(await session.find('[data-press-me="yes"]'));
      await session.exec(() => {
        for (const b of document.querySelectorAll('[data-press-me]')) delete b.dataset.pressMe;
      });
    };
    await keys(`Ada${ENTER}`);
    await onStep(1);
    await keys(`${TAB}gpt-4o${TAB}sk-1${ENTER}`);
    await onStep(2);
    await keys(`ada@example.com${TAB}pw1234${ENTER}`);
    await onStep(3);
    await keys(`tg-token${ENTER}`);
    await onStep(4);
    await keys(`xoxb-1${TAB}xapp-1${ENTER}`);
    await onStep(5);
    await keys(`dc-token${ENTER}`);
    await onStep(6);
    const before = (await agent.requestsTo('/api/settings')).length;
    await press('Start using DevodIZ');
    const [saved] = await waitFor(
      async () => {
        const posts = (await agent.requestsTo('/api/settings'))
          .slice(before)
          .filter((r) => r.method === 'POST');
        return posts.length > 0 ? posts : null;
      },
      { what: 'the saved settings' },
    );
    assert.deepEqual(JSON.parse(saved.body).settings, {
      USER_NAME: 'Ada',
      LLM_PROVIDER: 'openrouter',
      LLM_URL: 'https://openrouter.ai/api/v1/chat/completions',
      LLM_MODEL: 'gpt-4o',
      LLM_API_KEY: 'sk-1',
      SMTP_USER: 'ada@example.com',
      SMTP_PASSWORD: 'pw1234',
      TELEGRAM_BOT_TOKEN: 'tg-token',
      SLACK_BOT_TOKEN: 'xoxb-1',
      SLACK_APP_TOKEN: 'xapp-1',
      DISCORD_BOT_TOKEN: 'dc-token',
      ONBOARDING_COMPLETE: 'true',
    });
  });
});
