// Failure containment and render telemetry of the interface in Chromium, against the stand-in
// agent, with the page's clock driven by the test; and the platform module's answers outside
// the application.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  agentUrl,
  installPausedClock,
  openPausedPage,
  passIntro,
  settle,
  startChromiumSuite,
  until,
} from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

describe('failures and telemetry in Chromium', { timeout: 240_000 }, () => {
  let site;
  let agent;
  let browser;
  let page;
  let suite;

  before(async () => {
    suite = await startChromiumSuite('frontend-failures');
    ({ site, agent, browser } = suite);
    page = await openPausedPage(browser, site.url);
    await until(
      page,
      () => document.querySelector('[data-testid="desktop"]') !== null,
      null,
      'desktop',
    );
    await passIntro(page);
  });

  after(async () => {
    await suite?.cleanup();
  });

  const reports = async () =>
    (await agent.requests())
      .filter((r) => r.method === 'POST' && r.target === '/api/ui_telemetry')
      .map((r) => JSON.parse(r.body));

  it('contains a throwing widget in its own frame and reports it 5 s later', async () => {
    await page.evaluate(() => window.__devodizProbes.showFailingWidget('clock widget broke'));

    const frames = await until(
      page,
      () =>
        [...document.querySelectorAll('[data-testid="widget-frame"]')].map((f) => f.textContent),
      null,
      'the widget frame',
    );
    assert.equal(frames.length, 1);
    assert.match(frames[0], /Something went wrong/);
    assert.match(frames[0], /clock widget broke/);
    assert.equal(await page.getByTestId('desktop').isVisible(), true);
    assert.equal(await page.getByText('System Crash').count(), 0);

    await page.clock.runFor(4_900);
    await settle();
    assert.deepEqual(await reports(), [], 'nothing before 5 s of quiet');
    await page.clock.runFor(100);
    const [report] = await waitFor(
      async () => {
        const r = await reports();
        return r.length > 0 && r;
      },
      { what: 'the telemetry report' },
    );
    assert.deepEqual(report, {
      counts: { 'framework:render': 1 },
      last_errors: { 'framework:render': 'clock widget broke' },
      total: 1,
      repair_requests: [],
    });
  });

  it('with the agent down, merges the counts and retries every 15 s until it gets through', async () => {
    await agent.stop();
    await page.evaluate(() => window.__devodizProbes.showFailingWidget('first while down'));
    await page.clock.runFor(5_000);
    await settle(800);
    await page.evaluate(() => window.__devodizProbes.showFailingWidget('second while down'));
    await page.clock.runFor(5_000);
    await settle(800);
    await page.clock.runFor(15_000);
    await settle(800);

    await agent.start();
    await page.clock.runFor(14_000);
    await settle();
    assert.deepEqual(await reports(), [], 'the retry waits its 15 s');
    await page.clock.runFor(1_000);
    const [report] = await waitFor(
      async () => {
        const r = await reports();
        return r.length > 0 && r;
      },
      { what: 'the retried report' },
    );

    assert.deepEqual(report.counts, { 'framework:render': 2 });
    assert.equal(report.total, 2);
    assert.equal(report.last_errors['framework:render'], 'second while down');
    const frames = await page.locator('[data-testid="widget-frame"]').allTextContents();
    assert.equal(frames.length, 3);
  });

  it('inside the application, a report given up while the agent is down arrives exactly once', async () => {
    // The page believes it runs in the shell: a stand-in bridge forwards proxy_http_request to
    // the agent over fetch, and cancel_http_stream aborts the forward it names, as the shell
    // closes its connection.
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
    });
    try {
      await context.addInitScript((agent) => {
        const forwards = new Map();
        const invoke = async (cmd, args) => {
          if (cmd === 'cancel_http_stream') {
            forwards.get(args.streamId)?.abort();
            return null;
          }
          if (cmd !== 'proxy_http_request') throw `Command ${cmd} not found`;
          const controller = new AbortController();
          if (args.requestId) forwards.set(args.requestId, controller);
          try {
            const res = await fetch(`${agent}${args.endpoint}`, {
              method: args.method,
              body: args.body ?? undefined,
              headers: { 'Content-Type': 'application/json' },
              signal: controller.signal,
            });
            return JSON.stringify({
              __status: res.status,
              __body: await res.text(),
            });
          } catch (e) {
            throw String(e?.message ?? e);
          } finally {
            forwards.delete(args.requestId);
          }
        };
        const bridge = {
          invoke,
          Channel: class {},
          event: { listen: async () => () => {}, emit: async () => {} },
          metadata: { label: 'main' },
        };
        Object.defineProperty(window, '__DEVODIZ__', {
          value: Object.freeze(bridge),
        });
      }, agentUrl);
      const inApp = await context.newPage();
      await installPausedClock(inApp);
      await inApp.goto(site.url);
      await until(
        inApp,
        () => document.querySelector('[data-testid="desktop"]') !== null,
        null,
        'desktop',
      );
      await passIntro(inApp);
      // Small steps, so that each retry's real request settles before the next timer.
      const advance = async (ms) => {
        for (let done = 0; done < ms; done += 250) {
          await inApp.clock.runFor(250);
          await settle(60);
        }
      };
      const reportsOf = async (text) =>
        (await reports()).filter((r) => r.last_errors['framework:render'] === text);

      await agent.stop();
      await inApp.evaluate(() => window.__devodizProbes.showFailingWidget('in the shell, down'));
      // The report starts 5 s later and is given up 3 s after that; the agent is back while
      // the forward's own retries would still run.
      await advance(8_500);
      await agent.start();
      await advance(3_000);
      assert.deepEqual(await reportsOf('in the shell, down'), [], 'the given-up report stays lost');
      await advance(15_000);
      const delivered = await reportsOf('in the shell, down');
      assert.equal(delivered.length, 1);
      assert.deepEqual(delivered[0].counts, { 'framework:render': 1 });
      await advance(20_000);
      assert.equal((await reportsOf('in the shell, down')).length, 1, 'and never again');
    } finally {
      await context.close();
    }
  });

  it('outside the application the platform module falls back and the host commands reject', async () => {
    const answers = await page.evaluate(async () => {
      const p = window.__devodizProbes.platform;
      const settled = async (promise) =>
        promise.then(
          (value) => ({
            value: value instanceof Uint8Array ? [...value] : (value ?? null),
          }),
          (error) => ({ error: String(error?.message ?? error) }),
        );
      return {
        frozen: Object.isFrozen(p),
        exports: Object.keys(p).length,
        isInApp: p.isInApp(),
        readDir: await settled(p.readDir('/')),
        readDirDetailed: await settled(p.readDirDetailed('/tmp')),
        readTextFile: await settled(p.readTextFile('/etc/hostname')),
        readBinaryFile: await settled(p.readBinaryFile('/bin/sh')),
        fileSize: await settled(p.fileSize('/bin/sh')),
        homeDir: await settled(p.homeDir()),
        assetUrl: await settled(p.assetUrl('/home/u/a b.png')),
        createFolder: await settled(p.createFolder('/tmp/x')),
        removePath: await settled(p.removePath('/tmp/x')),
        renamePath: await settled(p.renamePath('/a', '/b')),
        copyPath: await settled(p.copyPath('/a', '/b')),
        clipboardWrite: await settled(p.clipboardWrite('x')),
        clipboardRead: await settled(p.clipboardRead()),
        captureScreen: await settled(p.captureScreen('full')),
        openPath: await settled(p.openPath('/tmp')),
        runCommand: await settled(p.runCommand('ls')),
      };
    });

    assert.deepEqual(answers, {
      frozen: true,
      exports: 18,
      isInApp: false,
      readDir: { value: [] },
      readDirDetailed: { value: [] },
      readTextFile: { value: '' },
      readBinaryFile: { value: [] },
      fileSize: { value: 0 },
      homeDir: { value: '/' },
      assetUrl: { value: '/home/u/a b.png' },
      createFolder: { value: null },
      removePath: { value: null },
      renamePath: { value: null },
      copyPath: { value: null },
      clipboardWrite: { value: null },
      clipboardRead: { value: '' },
      captureScreen: { error: 'no native bridge' },
      openPath: { error: 'no native bridge' },
      runCommand: { error: 'no native bridge' },
    });
  });
});
