// The power menu, the display-layout prompt and the screenshot tool as a plain web page against
// the stand-in agent: the requests each sends (told apart by the tool the agent logs), scripted
// and wrong-typed answers, and what stays on screen.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

const SESSION_TOOLS = ['SYSTEM_LOCK', 'SYSTEM_LOGOUT', 'SYSTEM_REBOOT', 'SYSTEM_SHUTDOWN'];

describe(
  'session control, display prompt and screenshot tool in Chromium',
  { timeout: 240_000 },
  () => {
    let agent;
    let page;
    let suite;

    before(async () => {
      suite = await startChromiumSuite('frontend-session', { desktop: true });
      ({ agent, page } = suite);
    });

    after(async () => {
      await suite?.cleanup();
    });

    beforeEach(async () => {
      await agent.clearRoutes();
      await agent.control('requests/clear');
    });

    /** The session requests the page sent, oldest first: shutdown_prepare and the session tools. */
    const sessionCalls = async () =>
      (await agent.requests())
        .filter((r) => r.target === '/api/shutdown_prepare' || SESSION_TOOLS.includes(r.tool ?? ''))
        .map((r) => ({ target: r.target, body: r.body, at: r.at_ms }));

    const menuOpen = () =>
      page.evaluate(() => document.querySelector('[data-testid="power-menu"]') !== null);

    async function openMenu() {
      if (!(await menuOpen())) await page.getByTitle('Session Control').click();
      await until(
        page,
        () => document.querySelector('[data-testid="power-menu"]') !== null,
        null,
        'the power menu',
      );
    }

    const actionButton = (label) =>
      page.locator('[data-testid="power-menu"] button', { hasText: new RegExp(`^${label}$`) });

    it('locks at once with the tool alone, and a failing answer keeps the menu open', async () => {
      await openMenu();
      // Unscripted, the stand-in answers {"success":false}.
      await actionButton('Lock').click();
      await waitFor(async () => (await sessionCalls()).length === 1, { what: 'the lock request' });
      await settle();
      const calls = await sessionCalls();
      assert.deepEqual(
        calls.map((c) => [c.target, c.body]),
        [['/execute_tool', '{"tool_name":"SYSTEM_LOCK","args":{}}']],
      );
      assert.ok(await menuOpen(), 'success false leaves the menu open');
      await until(
        page,
        () => document.body.innerText.includes('Shutdown'),
        null,
        'the buttons back',
      );
    });

    it('asks before a reboot, prepares and, once that settles, reboots; success closes the menu', async () => {
      await agent.route({
        method: 'POST',
        path: '/api/shutdown_prepare',
        json: { success: true },
        delay_ms: 600,
      });
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'SYSTEM_REBOOT',
        json: { success: true },
      });
      await openMenu();
      await actionButton('Reboot').click();
      await until(
        page,
        () => document.body.innerText.includes('This will reboot your system.'),
        null,
        'the confirmation',
      );
      assert.equal((await sessionCalls()).length, 0, 'nothing sent before confirming');
      await page.getByRole('button', { name: 'reboot', exact: true }).click();
      await waitFor(async () => (await sessionCalls()).length === 2, {
        what: 'prepare and reboot',
      });
      const [prepare, reboot] = await sessionCalls();
      assert.equal(prepare.target, '/api/shutdown_prepare');
      assert.equal(prepare.body, '');
      assert.equal(reboot.body, '{"tool_name":"SYSTEM_REBOOT","args":{}}');
      assert.ok(
        reboot.at - prepare.at >= 550,
        `the tool waited for the prepare (${reboot.at - prepare.at} ms)`,
      );
      await until(
        page,
        () => document.querySelector('[data-testid="power-menu"]') === null,
        null,
        'the menu closed',
      );
    });

    it('names "log out of" in the question and on its button; a 500 keeps the menu open', async () => {
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'SYSTEM_LOGOUT',
        status: 500,
        json: { message: 'no' },
      });
      await openMenu();
      await actionButton('Logout').click();
      await until(
        page,
        () => document.body.innerText.includes('This will log out of your system.'),
        null,
        'the log-out question',
      );
      await page.getByRole('button', { name: 'log out of', exact: true }).click();
      await waitFor(async () => (await sessionCalls()).length === 2, {
        what: 'the log-out requests',
      });
      await settle();
      assert.ok(await menuOpen());
      await until(
        page,
        () => document.body.innerText.includes('Logout'),
        null,
        'the four buttons back',
      );
      // Where the product-name button lies the menu's backdrop takes the click and closes it.
      const box = await page.getByTitle('Session Control').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await until(
        page,
        () => document.querySelector('[data-testid="power-menu"]') === null,
        null,
        'the menu closed',
      );
    });

    it('a hung agent: the reboot goes ahead after the prepare deadline, a hung lock gives the buttons back', async () => {
      await agent.route({
        method: 'POST',
        path: '/api/shutdown_prepare',
        json: { success: true },
        delay_ms: 60_000,
      });
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'SYSTEM_REBOOT',
        json: { success: true },
      });
      await openMenu();
      await actionButton('Reboot').click();
      await page.getByRole('button', { name: 'reboot', exact: true }).click();
      await waitFor(async () => (await sessionCalls()).length === 1, { what: 'the prepare' });
      await runClock(page, 9_000);
      assert.equal((await sessionCalls()).length, 1, 'the reboot waits while the prepare may end');
      await runClock(page, 1_100);
      await waitFor(async () => (await sessionCalls()).length === 2, {
        what: 'the reboot after the prepare deadline',
      });
      assert.equal((await sessionCalls())[1].body, '{"tool_name":"SYSTEM_REBOOT","args":{}}');
      await until(
        page,
        () => document.querySelector('[data-testid="power-menu"]') === null,
        null,
        'the menu closed',
      );

      await agent.clearRoutes();
      await agent.control('requests/clear');
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'SYSTEM_LOCK',
        json: { success: true },
        delay_ms: 60_000,
      });
      await openMenu();
      await actionButton('Lock').click();
      await waitFor(async () => (await sessionCalls()).length === 1, { what: 'the lock request' });
      await runClock(page, 20_100);
      assert.ok(await menuOpen(), 'an unanswered lock has failed: the menu stays');
      await until(
        page,
        () => document.body.innerText.includes('Shutdown'),
        null,
        'the buttons back after the lock deadline',
      );
      await page.getByTestId('power-menu-backdrop').click({ position: { x: 20, y: 20 } });
      await until(
        page,
        () => document.querySelector('[data-testid="power-menu"]') === null,
        null,
        'the menu closed',
      );
    });

    it('asks about a new output, stores nothing on "Not now" and reports a failed layout', async () => {
      const outputs = (...names) => ({
        method: 'POST',
        path: '/execute_tool',
        tool: 'LIST_OUTPUTS',
        json: { success: true, data: { outputs: names.map((name) => ({ name })) } },
        times: 1000,
      });
      await agent.route(outputs('eDP-1'));
      await runClock(page, 5_000, 400);
      await agent.clearRoutes();
      // A wrong-typed answer in between is a failed poll, not an unplug.
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'LIST_OUTPUTS',
        json: { success: true, data: { outputs: 'x' } },
      });
      await runClock(page, 5_000, 400);
      await agent.route(outputs('eDP-1', 'HDMI-A-1'));
      await runClock(page, 5_000, 400);
      await until(
        page,
        () => document.body.innerText.includes('Display connected'),
        null,
        'the prompt',
      );
      assert.ok((await page.innerText('body')).includes('HDMI-A-1 — how do you want to use it?'));
      await page.getByRole('button', { name: 'Not now' }).click();
      assert.equal(await page.evaluate(() => localStorage.getItem('tarni.displayLayouts')), null);

      await agent.clearRoutes();
      await agent.route(outputs('eDP-1'));
      await runClock(page, 5_000, 400);
      await agent.clearRoutes();
      await agent.route(outputs('eDP-1', 'HDMI-A-1'));
      await agent.route({
        method: 'POST',
        path: '/execute_tool',
        tool: 'SET_LAYOUT',
        json: { success: false },
      });
      await runClock(page, 5_000, 400);
      await page.getByRole('button', { name: 'Extend to the right (recommended)' }).click();
      await until(
        page,
        () => document.body.innerText.includes('Failed to configure HDMI-A-1'),
        null,
        'the failure notice',
      );
      assert.equal(await page.evaluate(() => localStorage.getItem('tarni.displayLayouts')), null);
      const layouts = (await agent.requests()).filter((r) => r.tool === 'SET_LAYOUT');
      assert.deepEqual(JSON.parse(layouts[0].body).args, {
        output: 'HDMI-A-1',
        position: 'right-of',
        relative_to: 'eDP-1',
      });
      await agent.clearRoutes();
    });

    it('the screenshot tool outside the application: no command, and timed statuses', async () => {
      await page.keyboard.press('PrintScreen');
      await until(
        page,
        () => document.querySelector('[data-testid="screenshot-tool"]') !== null,
        null,
        'the screenshot tool',
      );
      await page.getByText('Capture Full Screen').click();
      const status = page.locator('[data-testid="screenshot-tool"] [role="status"]');
      assert.match(await status.innerText(), /^Full screen:/);
      await page.getByText('Record Full Screen').click();
      assert.equal(await status.innerText(), 'Recording needs a dedicated capture plugin.');
      await runClock(page, 2_700, 100);
      assert.equal(await status.count(), 1);
      await runClock(page, 100, 100);
      assert.equal(await status.count(), 0);
      const commands = (await agent.requests()).filter((r) => r.target.includes('capture'));
      assert.deepEqual(commands, []);
    });
  },
);
