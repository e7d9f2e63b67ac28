// The command bridge, events and channels of the real shell, driven through WebKitWebDriver on
// a private Xvfb display.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { TempHome } from './lib/harness.mjs';
import { Driver } from './lib/webdriver.mjs';

// Text, numbers and nesting that a careless encoder or an eval-based delivery would break.
const tricky = {
  text: 'héllo — 日本語 🎉 \u2028\u2029 "quoted" \\ back\\slash </script><!-- \u0000 \t\n',
  'key with spaces & ünïcode': 'ok',
  numbers: [0, -42, 1.5, -0.125, 2 ** 53 - 1, 1e300, 5e-324],
  empty: { object: {}, array: [], string: '' },
  flags: [true, false, null],
  nested: [[1, [2, [3, [4, [5, { deep: ['x', null, { deeper: 'y' }] }]]]]]],
};

describe('bridge of the real shell', { timeout: 300_000 }, () => {
  let home;
  let driver;
  let session;

  before(async () => {
    home = new TempHome('bridge');
    driver = await Driver.start(home.env());
    session = await driver.newSession();
    await session.waitForApp();
  });

  after(async () => {
    await session?.delete();
    await driver?.stop();
    home?.cleanup();
  });

  it('exposes one frozen bridge object labelled main', async () => {
    const facts = await session.exec(() => {
      const b = window.__DEVODIZ__;
      let replaced = false;
      try {
        window.__DEVODIZ__ = {};
        replaced = window.__DEVODIZ__ !== b;
      } catch {
        replaced = window.__DEVODIZ__ !== b;
      }
      return {
        keys: Object.keys(b).sort(),
        frozen: Object.isFrozen(b) && Object.isFrozen(b.event) && Object.isFrozen(b.metadata),
        label: b.metadata.label,
        replaced,
      };
    });
    assert.deepEqual(facts, {
      keys: ['Channel', 'event', 'invoke', 'metadata'],
      frozen: true,
      label: 'main',
      replaced: false,
    });
  });

  it('round-trips nested JSON through a command and through an event', async () => {
    const result = await session.exec(async (value) => {
      const { invoke, event } = window.__DEVODIZ__;
      const echoed = await invoke('test_echo', value);
      const viaEvent = await new Promise((resolve, reject) => {
        const timer = setTimeout(
          () => reject(new Error('event not delivered within 10 s')),
          10_000,
        );
        event
          .listen('e2e-roundtrip', (ev) => {
            clearTimeout(timer);
            resolve(ev);
          })
          .then(() => event.emit('e2e-roundtrip', value));
      });
      return { echoed, viaEvent };
    }, tricky);
    assert.deepEqual(result.echoed, tricky);
    assert.deepEqual(result.viaEvent, { event: 'e2e-roundtrip', payload: tricky });
  });

  it('sends a large call in pieces whole and in order, and refuses foreign pieces', async () => {
    const result = await session.exec(async () => {
      const { invoke } = window.__DEVODIZ__;
      // Over 64 Ki characters the bridge sends a call in pieces of that many. The filler puts
      // the first half of a surrogate pair last in an evenly cut first piece (the message text
      // starts with this head); the rest mixes what its encoding escapes or widens.
      const head = '{"kind":"invoke","cmd":"test_echo","args":{"large":"';
      const large =
        'x'.repeat(65535 - head.length) +
        '\u{1F389}' +
        'ab\u00e9\u65e5"\\\n\u{1F389}'.repeat(60_000);
      const order = [];
      const calls = [
        invoke('test_echo', { large }).then((v) => {
          order.push('large');
          return v.large === large;
        }),
        invoke('test_echo', { small: 1 }).then(() => order.push('small')),
      ];
      const whole = (await Promise.all(calls))[0];
      // A piece from a script without the view's token (a child frame's, say).
      const foreign = await window.webkit.messageHandlers.devodiz
        .postMessage('\x01' + '0'.repeat(32) + '{"kind":')
        .then(
          () => 'resolved',
          (e) => String(e?.message ?? e),
        );
      return { whole, pieces: large.length > 8 * 65536, order, foreign };
    });
    assert.deepEqual(result, {
      whole: true,
      pieces: true,
      order: ['large', 'small'],
      foreign: 'The bridge is not available in this frame',
    });
  });

  it('checks the token of a call before its text, and cuts a call whole at its own head', async () => {
    const result = await session.exec(async () => {
      const h = window.webkit.messageHandlers.devodiz;
      const outcome = (text) =>
        h.postMessage(text).then(
          (v) => 'resolved ' + v,
          (e) => String(e?.message ?? e),
        );
      const guessed = await Promise.all([
        outcome('\x04' + '0'.repeat(32) + '["test_echo",{"x":1}]'),
        outcome('\x04'),
        outcome('\x04' + '0'.repeat(31)),
      ]);
      // A call's text starts with its mark, the 32 characters of the token and this head: the
      // filler puts the first half of a surrogate pair last in an evenly cut first piece.
      const head = '["test_echo",{"large":"';
      const large = 'x'.repeat(65535 - 33 - head.length) + '\u{1F389}' + 'y'.repeat(70_000);
      const echoed = await window.__DEVODIZ__.invoke('test_echo', { large });
      return { guessed, whole: echoed.large === large };
    });
    const refused = 'The bridge is not available in this frame';
    assert.deepEqual(result, { guessed: [refused, refused, refused], whole: true });
  });

  it('rejects an unknown command with its name', async () => {
    const outcome = await session.exec(() =>
      window.__DEVODIZ__.invoke('nope', {}).then(
        (v) => ({ resolved: v }),
        (e) => ({ type: typeof e, text: typeof e === 'string' ? e : String(e?.message ?? e) }),
      ),
    );
    assert.deepEqual(outcome, { type: 'string', text: 'Command nope not found' });
  });

  it('gives no bridge to child frames, cross-origin or not', async () => {
    // Each frame reports what it sees by postMessage; the frames also try the raw native
    // message handler, which must not answer them as if they were the application.
    const reports = await session.exec(async () => {
      const probe = (name) => `<script>
        const report = (raw) => parent.postMessage({ frame: ${JSON.stringify(name)},
          bridge: typeof window.__DEVODIZ__, ipc: typeof window.__DEVODIZ_IPC__, raw }, '*');
        const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.devodiz;
        if (!h) report('no handler');
        else {
          setTimeout(() => report('no answer'), 3000);
          Promise.resolve()
            .then(() => h.postMessage(JSON.stringify({ kind: 'invoke', cmd: 'test_echo', args: { x: 1 } })))
            .then((v) => report('resolved ' + v), (e) => report('rejected ' + e));
        }
      <\/script>`;
      const got = {};
      const done = new Promise((resolve) => {
        window.addEventListener('message', (m) => {
          if (m.data && m.data.frame && !(m.data.frame in got)) {
            got[m.data.frame] = m.data;
            if (Object.keys(got).length === 2) resolve();
          }
        });
      });
      const sandboxed = document.createElement('iframe');
      sandboxed.setAttribute('sandbox', 'allow-scripts');
      sandboxed.srcdoc = probe('srcdoc-sandboxed');
      const dataUrl = document.createElement('iframe');
      dataUrl.src = 'data:text/html,' + encodeURIComponent(probe('data-url'));
      const sameOrigin = document.createElement('iframe');
      sameOrigin.src = '/index.html?frame=same-origin';
      const sameLoaded = new Promise((resolve) => sameOrigin.addEventListener('load', resolve));
      document.body.append(sandboxed, dataUrl, sameOrigin);
      await Promise.race([done, new Promise((r) => setTimeout(r, 10_000))]);
      // The shell refuses an application page that it did not open itself; the frame then
      // stays blank, still of the desktop's origin, and must see no bridge either way.
      await Promise.race([sameLoaded, new Promise((r) => setTimeout(r, 5_000))]);
      got['same-origin'] = {
        frame: 'same-origin',
        origin: sameOrigin.contentWindow.location.origin,
        bridge: typeof sameOrigin.contentWindow.__DEVODIZ__,
        ipc: typeof sameOrigin.contentWindow.__DEVODIZ_IPC__,
      };
      for (const f of [sandboxed, dataUrl, sameOrigin]) f.remove();
      return got;
    });
    for (const name of ['srcdoc-sandboxed', 'data-url']) {
      const r = reports[name];
      assert.ok(r, `frame ${name} did not report`);
      assert.equal(r.bridge, 'undefined', `${name} sees window.__DEVODIZ__`);
      assert.equal(r.ipc, 'undefined', `${name} sees the delivery hook`);
      assert.doesNotMatch(
        r.raw,
        /^resolved/,
        `${name} got an answer from the native handler: ${r.raw}`,
      );
    }
    // Refused by the shell, the frame stays a blank document of no origin; loaded, it is the desktop's.
    assert.ok(['devodiz://localhost', 'null'].includes(reports['same-origin'].origin));
    assert.equal(
      reports['same-origin'].bridge,
      'undefined',
      'a same-origin child frame sees window.__DEVODIZ__',
    );
  });

  it('delivers 10,000 events from a runtime thread in order to two windows', async (t) => {
    const count = 10_000;
    const mainHandle = await session.currentHandle();
    const listen = (name) =>
      window.__DEVODIZ__.event
        .listen(name, (ev) => {
          if (ev.event !== name) window.__e2eBadName = ev.event;
          window.__e2eBurst.push(ev.payload);
        })
        .then(() => {
          window.__e2eBurst = [];
          return window.__DEVODIZ__.metadata.label;
        });
    const received = (expected) =>
      new Promise((resolve) => {
        const deadline = Date.now() + 30_000;
        const check = () => {
          const got = window.__e2eBurst;
          if (got.length >= expected || Date.now() > deadline) {
            const firstOutOfOrder = got.findIndex((v, i) => v !== i);
            resolve({ length: got.length, firstOutOfOrder, badName: window.__e2eBadName ?? null });
          } else setTimeout(check, 20);
        };
        check();
      });

    await session.exec(() =>
      window.__DEVODIZ__.invoke('test_open_window', {
        label: 'second',
        url: 'index.html?screen=second',
      }),
    );
    // Only views that WebKit counts as controlled by automation become WebDriver windows.
    const secondHandle = await driverWindowOtherThan(session, mainHandle);
    if (secondHandle) {
      await session.switchTo(secondHandle);
      await session.waitForApp();
      assert.equal(await session.exec(listen, 'e2e-burst'), 'second');
      await session.switchTo(mainHandle);
    }
    assert.equal(await session.exec(listen, 'e2e-burst'), 'main');
    const sent = await session.exec(
      (n) => window.__DEVODIZ__.invoke('test_emit_burst', { event: 'e2e-burst', count: n }),
      count,
    );
    assert.equal(sent, count);

    await t.test('main window', async () => {
      assert.deepEqual(await session.exec(received, count), {
        length: count,
        firstOutOfOrder: -1,
        badName: null,
      });
    });
    await t.test('second window', async () => {
      assert.ok(
        secondHandle,
        'the window "second" opened by test_open_window is not a WebDriver window: the test build ' +
          'creates only "main" with is-controlled-by-automation, so its page cannot be observed',
      );
      await session.switchTo(secondHandle);
      try {
        assert.deepEqual(await session.exec(received, count), {
          length: count,
          firstOutOfOrder: -1,
          badName: null,
        });
      } finally {
        await session.switchTo(mainHandle);
      }
    });
  });

  it('stops delivering to a listener once it is unlistened', async () => {
    const result = await session.exec(async () => {
      const { invoke, event } = window.__DEVODIZ__;
      const a = [];
      const b = [];
      const until = (pred) =>
        new Promise((resolve, reject) => {
          const deadline = Date.now() + 10_000;
          const check = () =>
            pred()
              ? resolve()
              : Date.now() > deadline
                ? reject(new Error('timeout'))
                : setTimeout(check, 10);
          check();
        });
      const unlistenA = await event.listen('e2e-unlisten', (ev) => a.push(ev.payload));
      await event.listen('e2e-unlisten', (ev) => b.push(ev.payload));
      await invoke('test_emit_burst', { event: 'e2e-unlisten', count: 100 });
      await until(() => b.length === 100);
      const aBefore = a.length;
      unlistenA();
      await invoke('test_emit_burst', { event: 'e2e-unlisten', count: 100 });
      // b still listens: once it has the second burst, a would have had it too.
      await until(() => b.length === 200);
      return { aBefore, aAfter: a.length, b: b.length };
    });
    assert.deepEqual(result, { aBefore: 100, aAfter: 100, b: 200 });
  });

  it('delivers 1,000 channel texts from a worker thread in order', async () => {
    const result = await session.exec(async () => {
      const { invoke, Channel } = window.__DEVODIZ__;
      const got = [];
      const channel = new Channel((m) => got.push(m));
      const sent = await invoke('test_channel_burst', { channel, count: 1000 });
      const deadline = Date.now() + 10_000;
      while (got.length < 1000 && Date.now() < deadline)
        await new Promise((r) => setTimeout(r, 10));
      // Anything past 1,000 would be a duplicate; give it a moment to show up.
      await new Promise((r) => setTimeout(r, 200));
      return {
        sent,
        length: got.length,
        allText: got.every((m) => typeof m === 'string'),
        firstOutOfOrder: got.findIndex((m, i) => m !== String(i)),
      };
    });
    assert.deepEqual(result, { sent: 1000, length: 1000, allText: true, firstOutOfOrder: -1 });
  });

  it('runs run_on_main inline on the main thread and on the main thread from a worker', async () => {
    const r = await session.exec(() => window.__DEVODIZ__.invoke('test_run_on_main', {}));
    assert.equal(r.inline, true, 'run_on_main on the main thread did not run inline');
    assert.equal(r.inlineThread, r.main);
    assert.notEqual(r.worker, r.main, 'the worker closure ran on the main thread');
    assert.equal(r.fromWorker, r.main, 'run_on_main from a worker did not run on the main thread');
    assert.equal(r.fromWorkerIsMain, true);
  });

  it('treats a child web view by its own label even when it claims "main"', async () => {
    const seen = await session.exec(async () => {
      const { invoke, event } = window.__DEVODIZ__;
      const answer = new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no answer from the child')), 20_000);
        event.listen('e2e-child-whoami', (ev) => {
          clearTimeout(timer);
          resolve(ev.payload);
        });
      });
      // The child claims to be "main" everywhere a page could put a label.
      const script = `window.__DEVODIZ__.invoke('test_whoami', { label: 'main', webview_label: 'main' })
        .then((l) => window.__DEVODIZ__.event.emit('e2e-child-whoami', { label: l, meta: window.__DEVODIZ__.metadata.label }))`;
      await invoke('test_open_child', {
        parent: 'main',
        label: 'child-1',
        url: 'index.html',
        script,
      });
      return answer;
    });
    assert.deepEqual(seen, { label: 'child-1', meta: 'child-1' });
  });
});

/** Waits briefly for a second WebDriver window; null when none shows up. */
async function driverWindowOtherThan(session, mainHandle) {
  const deadline = Date.now() + 5_000;
  while (Date.now() < deadline) {
    const other = (await session.handles()).find((h) => h !== mainHandle);
    if (other) return other;
    await new Promise((r) => setTimeout(r, 100));
  }
  return null;
}
