// The first-run check and setup wizard in Chromium against the stand-in agent,
// on the page clock: /api/onboarding and /api/settings are scripted per test.
// Outside the application the system-tool check is rejected, so the wizard starts at step 0.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openDesktop, runClock, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const ONBOARDING = '/api/onboarding';
const SETTINGS = '/api/settings';

// The wizard's page that is not on its way out: its step, heading and the field in focus.
function wizardPage() {
  const page = document.querySelector('[data-testid="wizard-step"]:not([data-leaving])');
  return page
    ? {
        step: Number(page.dataset.step),
        heading: page.querySelector('h2')?.textContent,
        focused: document.activeElement?.id ?? null,
      }
    : null;
}
const wizardShown = () => document.querySelector('[data-testid="first-run-wizard"]') !== null;
const frameTitles = () =>
  [...document.querySelectorAll('[data-testid="widget-frame"]')].map((f) => f.dataset.title);

describe('first-run setup in Chromium', { timeout: 240_000 }, () => {
  let agent;
  let browser;
  let site;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-firstrun');
    ({ site, agent, browser } = suite);
  });

  after(async () => {
    await suite?.cleanup();
  });

  // The requests since `mark` (a count of earlier ones) to `path`, oldest first.
  const since = async (mark, path) =>
    (await agent.requests()).slice(mark).filter((r) => r.target.split('?')[0] === path);
  const mark = async () => (await agent.requests()).length;

  const button = (page, name) =>
    page.locator('[data-testid="wizard-card"] button', { hasText: name }).last();
  const onStep = (page, step) =>
    until(
      page,
      (n) =>
        document.querySelector(
          `[data-testid="wizard-step"][data-step="${n}"]:not([data-leaving])`,
        ) !== null,
      step,
      `wizard step ${step}`,
    );
  const press = async (page, name, next) => {
    await button(page, name).click();
    if (next !== undefined) await onStep(page, next);
    await runClock(page, 400, 50);
  };

  // The closing page's button, until the wizard has gone.
  const saveAndClose = async (page) => {
    await button(page, 'Start using DevodIZ').click();
    await until(
      page,
      () => !document.querySelector('[data-testid="first-run-wizard"]'),
      null,
      'the wizard gone',
    );
  };

  // A desktop whose agent reports an unfinished setup, past its intro and on step 0.
  const wizardDesktop = async () => {
    await agent.route({
      method: 'GET',
      path: ONBOARDING,
      json: { dev: false, complete: false },
    });
    const page = await openDesktop(browser, site);
    await until(
      page,
      () => document.querySelector('[data-testid="first-run-wizard"]') !== null,
      null,
      'the wizard',
    );
    await onStep(page, 0);
    await runClock(page, 500, 50);
    return page;
  };

  it('walks from the name to the closing page and saves exactly the built settings', async () => {
    const start = await mark();
    const page = await wizardDesktop();
    const checkLines = page.consoleLines.filter((l) => l.includes('Failed to check dependencies:'));
    assert.equal(checkLines.length, 1, page.consoleLines.join('\n'));
    assert.equal(await page.locator('[data-testid="system-tool-check"]').count(), 0);
    assert.equal(await page.locator('[data-testid="wizard-dot"]').count(), 7);
    assert.deepEqual(await page.evaluate(wizardPage), {
      step: 0,
      heading: 'Welcome to DevodIZ',
      focused: 'wizard-field-USER_NAME',
    });
    assert.equal(await button(page, 'Continue').isDisabled(), true);
    await page.keyboard.type('   ');
    assert.equal(await button(page, 'Continue').isDisabled(), true);
    await page.keyboard.press('Enter');
    assert.equal((await page.evaluate(wizardPage)).step, 0);
    // Key by key, as a person types: every key must land in the field that has the focus.
    await page.keyboard.type('Ada ');
    assert.equal(await button(page, 'Continue').isDisabled(), false);
    await press(page, 'Continue', 1);
    // The provider is left as shown; Enter in the API key field moves on.
    assert.equal((await page.evaluate(wizardPage)).focused, 'wizard-field-LLM_PROVIDER');
    assert.equal(await page.locator('#wizard-field-LLM_API_KEY').getAttribute('type'), 'password');
    await page.keyboard.press('Tab');
    await page.keyboard.type('gpt-4o');
    await page.keyboard.press('Tab');
    await page.keyboard.type('sk-1');
    await page.keyboard.press('Enter');
    await onStep(page, 2);
    await page.keyboard.type('ada@example.com');
    await page.keyboard.press('Tab');
    await page.keyboard.type('pw1234');
    await press(page, 'Continue', 3);
    await press(page, 'Skip', 4);
    await press(page, 'Skip', 5);
    await page.keyboard.type('  discord-token ');
    await press(page, 'Continue', 6);
    assert.equal((await page.evaluate(wizardPage)).heading, "You're all set, Ada.");
    assert.match(
      await page
        .locator('[data-testid="wizard-step"][data-step="6"]:not([data-leaving])')
        .innerText(),
      /Type\s*catchup\s*in the desktop bar anytime/,
    );
    await saveAndClose(page);
    const posts = await since(start, SETTINGS);
    assert.equal(posts.length, 1);
    assert.deepEqual(JSON.parse(posts[0].body), {
      settings: {
        USER_NAME: 'Ada',
        LLM_PROVIDER: 'openrouter',
        LLM_URL: 'https://openrouter.ai/api/v1/chat/completions',
        LLM_MODEL: 'gpt-4o',
        LLM_API_KEY: 'sk-1',
        SMTP_USER: 'ada@example.com',
        SMTP_PASSWORD: 'pw1234',
        DISCORD_BOT_TOKEN: 'discord-token',
        ONBOARDING_COMPLETE: 'true',
      },
    });
    assert.deepEqual(await since(start, '/chat'), []);
    await page.context().close();
  });

  it('keeps the closing page and the values when saving fails, then saves', async () => {
    const start = await mark();
    const page = await wizardDesktop();
    await page.locator('#wizard-field-USER_NAME').pressSequentially('Ada');
    await press(page, 'Continue', 1);
    for (const step of [2, 3, 4, 5, 6]) await press(page, 'Skip', step);
    await agent.route({
      method: 'POST',
      path: SETTINGS,
      status: 500,
      json: { detail: 'disk full' },
    });
    await button(page, 'Start using DevodIZ').click();
    await until(
      page,
      () => document.querySelector('[data-testid="wizard-error"]') !== null,
      null,
      'the error',
    );
    assert.equal(
      await page.locator('[data-testid="wizard-error"]').textContent(),
      "Couldn't save settings: HTTP 500",
    );
    assert.equal((await page.evaluate(wizardPage)).heading, "You're all set, Ada.");
    await press(page, 'Back', 5);
    await press(page, 'Back', 4);
    await press(page, 'Back', 3);
    await press(page, 'Back', 2);
    await press(page, 'Back', 1);
    await press(page, 'Back', 0);
    assert.equal(await page.locator('#wizard-field-USER_NAME').inputValue(), 'Ada');
    await press(page, 'Continue', 1);
    for (const step of [2, 3, 4, 5, 6]) await press(page, 'Skip', step);
    await saveAndClose(page);
    const posts = await since(start, SETTINGS);
    assert.equal(posts.length, 2);
    for (const post of posts) {
      assert.deepEqual(JSON.parse(post.body), {
        settings: { USER_NAME: 'Ada', ONBOARDING_COMPLETE: 'true' },
      });
    }
    await page.context().close();
  });

  for (const [name, answer, expected] of [
    ['a development agent: the demo only', { json: { dev: true, complete: false } }, 'demo'],
    ['a finished setup: nothing', { json: { dev: false, complete: true } }, 'nothing'],
    ['a 500: nothing', { status: 500, json: { dev: true, complete: false } }, 'nothing'],
    ['a dropped request: nothing', { drop: true, times: 5 }, 'nothing'],
  ]) {
    it(name, async () => {
      const start = await mark();
      await agent.route({ method: 'GET', path: ONBOARDING, ...answer });
      if (expected === 'demo') {
        await agent.route({
          method: 'POST',
          path: '/chat',
          json: {
            components: [{ type: 'text', content: 'hello from the demo' }],
          },
        });
      }
      const page = await openDesktop(browser, site);
      // At least once: Chromium asks again on its own when a kept-alive connection drops.
      await waitFor(async () => (await since(start, ONBOARDING)).length >= 1, {
        what: 'the onboarding request',
      });
      // Well past the demo's 50 ms and the answer's widgets, 100 ms apart.
      for (let i = 0; i < 5; i += 1) await runClock(page, 200, 100);
      const chats = await since(start, '/chat');
      if (expected === 'demo') {
        assert.deepEqual(
          chats.map((c) => JSON.parse(c.body)),
          [{ message: 'demo' }],
        );
        await until(
          page,
          () => document.querySelectorAll('[data-testid="widget-frame"]').length > 0,
          null,
          'the demo widget',
        );
        assert.deepEqual(await page.evaluate(frameTitles), ['demo']);
      } else {
        assert.deepEqual(chats, []);
      }
      assert.equal(await page.evaluate(wizardShown), false);
      await page.context().close();
    });
  }
});
