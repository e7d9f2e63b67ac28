// Voice in the real shell, without speech models: the microphone's failures as the desktop and
// the chat view show them, with the private sound server this suite runs under
// (scripts/with-sound-server) as the microphone; then spoken questions handed in through the
// utterance probe (only the recogniser is skipped) against a scripted chat stream, and the
// catch-up tour, from the agent's event and by voice. Screenshots of the desktop's "Voice"
// widget and of a highlighted tour card are kept as build/artifacts/voice-stt-failed.png and
// build/artifacts/tour-highlighted.png.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { shellBin, waitFor } from './lib/harness.mjs';
import { soundServerShell, startRealDesktop } from './lib/real-desktop.mjs';

const RECOGNISER = 'models/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8';
const VAD = 'models/silero_vad.onnx';
const MISSING = /voice models not installed at .+ — run shell\/download_voice_models/;
const line = (event) => ({ text: `data: ${JSON.stringify(event)}\n\n`, delay_ms: 0 });
const strip = (text) => text.replace(/^[\u200b\u200c]+/, '');

describe('voice in the real shell', { timeout: 280_000 }, () => {
  let desktop;
  let session;
  let resources;

  before(async () => {
    // Empty at first: no model is there at all.
    resources = mkdtempSync(join(tmpdir(), 'devodiz-voice-res-'));
    desktop = await startRealDesktop('voice-shell', {
      beforeShell: soundServerShell.prepare,
      env: {
        DEVODIZ_RESOURCE_DIR: resources,
        ...soundServerShell.env(),
      },
    });
    session = desktop.session;
    // The page's console and every notice the chat view shows, however briefly.
    await session.exec(() => {
      window.__consoleLines = [];
      const original = console.error.bind(console);
      console.error = (...args) => {
        window.__consoleLines.push(
          args.map((a) => (typeof a === 'string' ? a : String(a))).join(' '),
        );
        original(...args);
      };
      window.__notices = [];
      new MutationObserver(() => {
        for (const toast of document.querySelectorAll('[data-toast]')) {
          const notice = `${toast.dataset.toast}: ${toast.textContent}`;
          if (window.__notices.at(-1) !== notice) window.__notices.push(notice);
        }
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await waitFor(async () => (await desktop.agent.state()).event_streams >= 1, {
      what: "the shell's event stream",
    });
  });

  after(async () => {
    await desktop?.stop();
    if (resources) rmSync(resources, { recursive: true, force: true });
  });

  const click = (selector) =>
    session.exec((s) => {
      const element = document.querySelector(s);
      element?.click();
      return element !== null;
    }, selector);
  const titleOf = (selector) =>
    session.exec((s) => document.querySelector(s)?.getAttribute('title') ?? null, selector);
  const consoleLines = () => session.exec(() => window.__consoleLines.map(String));
  const notices = () => session.exec(() => window.__notices.map(String));
  const frames = () =>
    session.exec(() =>
      [...document.querySelectorAll('[data-testid="widget-frame"]')].map((f) => ({
        title: f.dataset.title,
        text: f.querySelector('[data-testid="frame-content"]')?.textContent ?? '',
      })),
    );
  const newFrames = async (before, count, what) => {
    const all = await waitFor(
      async () => {
        const now = await frames();
        return now.length >= before + count && now;
      },
      { timeout: 15_000, what },
    );
    return all.slice(before).map((f) => ({ ...f, text: strip(f.text) }));
  };
  const BAR_MIC = '[data-bar-element="mic"]';
  const CHAT_MIC =
    '[data-chat-view] button[aria-label="Speak to Tarni"], [data-chat-view] button[aria-label="Stop listening"]';

  async function setChat(open) {
    await desktop.agent.emit('UI_COMMAND', {
      surface: 'revedEvev',
      action: open ? 'open' : 'close',
    });
    await waitFor(
      () => session.exec((o) => !!document.querySelector('[data-chat-view]') === o, open),
      { timeout: 10_000, what: `the chat view ${open ? 'open' : 'closed'}` },
    );
  }

  it('without models, the microphone reports where they belong', async () => {
    assert.ok(await click(BAR_MIC));
    const logged = await waitFor(
      async () => (await consoleLines()).find((l) => l.startsWith('[voice] mic start failed:')),
      { timeout: 10_000, what: 'the failed start on the console' },
    );
    assert.match(logged, MISSING);
    assert.equal(await titleOf(BAR_MIC), 'Speak to Tarni');

    await setChat(true);
    // A click before the view's microphone is wired does nothing; a person clicks again.
    const notice = await waitFor(
      async () => {
        const found = (await notices()).find((n) => MISSING.test(n));
        if (!found) await click(CHAT_MIC);
        return found;
      },
      { timeout: 10_000, interval: 1000, what: 'the failure in the notice line' },
    ).catch(async (error) => {
      throw new Error(`${error.message}; notices ${JSON.stringify(await notices())}`);
    });
    assert.ok(notice.startsWith('error: '), notice);
    assert.equal(await titleOf(CHAT_MIC), 'Speak to Tarni');
  });

  it('with a voice-activity model but no recogniser, loading fails where the user sees it', async () => {
    mkdirSync(join(resources, RECOGNISER), { recursive: true });
    copyFileSync(join(dirname(shellBin), VAD), join(resources, VAD));
    await session.exec(() => {
      window.__notices = [];
    });
    assert.ok(await click(CHAT_MIC));
    const seen = await waitFor(
      async () => {
        const all = await notices();
        return all.some((n) => n.startsWith('error: STT init failed: ')) && all;
      },
      { timeout: 10_000, what: '"STT init failed" in the notice line' },
    );
    // The notice line holds one notice: when the loading news and the failure reach a loaded
    // page in one turn, only the failure is ever drawn. Drawn, the loading notice comes first.
    const loading = seen.indexOf('info: Preparing voice recognition (first use)…');
    const failed = seen.findIndex((n) => n.startsWith('error: STT init failed: '));
    assert.ok(loading < failed, JSON.stringify(seen));
    await waitFor(async () => (await titleOf(CHAT_MIC)) === 'Speak to Tarni', {
      what: "the chat view's microphone idle again",
    });

    await setChat(false);
    const before = (await frames()).length;
    // The chat view's error also reached the desktop, which shows every voice error.
    assert.ok(await click(BAR_MIC));
    const shown = await newFrames(before, 1, 'a "Voice" widget');
    assert.equal(shown[0].title, 'Voice');
    assert.match(shown[0].text, /STT init failed: /);
    await waitFor(async () => (await titleOf(BAR_MIC)) === 'Speak to Tarni', {
      timeout: 10_000,
      what: "the bar's microphone idle again",
    });
    await desktop.screenshot('voice-stt-failed.png');
  });

  const utter = (text) => session.exec((t) => window.__devodizProbes.voice.utter(t), text);
  const catchUps = async () => (await frames()).filter((f) => f.title === 'Catch up').length;
  // Which "Catch up" frame is highlighted (scaled up), as an index, or null.
  const highlightedCard = () =>
    session.exec(() => {
      const cards = [...document.querySelectorAll('[data-testid="widget-frame"]')].filter(
        (f) => f.dataset.title === 'Catch up',
      );
      const at = cards.findIndex((f) => f.outerHTML.includes('scale(1.04)'));
      return at < 0 ? null : at;
    });
  const SPEAKER = '[data-bar-element="speaker"]';

  it('the catch-up tour walks the cards, from the agent and by voice', async () => {
    const { agent } = desktop;
    // Voice replies off, as a person switches them: the bar's speaker button.
    await waitFor(async () => (await titleOf(SPEAKER)) !== null, { what: 'the speaker button' });
    if ((await titleOf(SPEAKER)) !== 'Voice replies off') assert.ok(await click(SPEAKER));
    assert.equal(await titleOf(SPEAKER), 'Voice replies off');
    assert.equal(await session.exec(() => localStorage.getItem('zivad_ovure_ruruviz')), 'off');

    await agent.emit('TELEPATH_TOUR', {
      components: [
        { type: 'telepath_card', layout: 'image_right', title: 'Lunch', subtitle: 'Ana' },
        { type: 'telepath_card', layout: 'profile_cover', title: 'Rain' },
        { type: 'weather', city: 'Oslo' },
      ],
    });
    await waitFor(async () => (await catchUps()) === 3, {
      timeout: 10_000,
      what: 'three "Catch up" widgets',
    });
    // The order of the walk; its timing is checked on a paused clock in Chromium.
    await waitFor(async () => (await highlightedCard()) === 0, {
      timeout: 10_000,
      what: 'the first card highlighted',
    });
    await desktop.screenshot('tour-highlighted.png');
    await waitFor(async () => (await highlightedCard()) === 2, {
      timeout: 20_000,
      what: 'the third card highlighted',
    });
    await waitFor(async () => (await highlightedCard()) === null, {
      timeout: 15_000,
      what: 'the end of the tour',
    });

    await agent.control('requests/clear');
    const telepath = (title) => ({ type: 'telepath_card', layout: 'image_right', title });
    await agent.route({
      method: 'POST',
      path: '/chat',
      status: 200,
      json: { components: [telepath('A'), { type: 'markdown', content: 'x' }, telepath('B')] },
    });
    assert.equal(await utter('catch me up'), true);
    await waitFor(
      async () => {
        const shown = await frames();
        return shown.length === 2 && shown.every((f) => f.title === 'Catch up');
      },
      { timeout: 10_000, what: 'two "Catch up" widgets and nothing else' },
    );
    const [asked] = await agent.requestsTo('/chat');
    assert.deepEqual(JSON.parse(asked.body), { message: 'catchup' });
    // Stopped by voice, as a person ends it.
    await utter("that's all");
    await waitFor(async () => (await highlightedCard()) === null, { what: 'the tour ended' });
  });

  it('a spoken question streams from the agent and comes back as widgets', async () => {
    const { agent } = desktop;
    assert.equal(await titleOf(SPEAKER), 'Voice replies off');
    // The desktop's context line (the widgets it shows) rides along; it is the chat's business.
    const bodies = async () =>
      (await agent.requestsTo('/chat/stream')).map((r) => {
        const { ui_context: context, ...body } = JSON.parse(r.body);
        assert.equal(typeof context, 'string');
        return body;
      });
    await agent.control('requests/clear');

    let before = (await frames()).length;
    await agent.control('chat/script', {
      pieces: [
        line({ session_id: 'voice-7' }),
        line({ chunk: 'It is **sunny** ' }),
        { text: 'data: {"chunk":"and ', delay_ms: 0 },
        { text: 'warm."}\n\nnot json\n\n', delay_ms: 0 },
        { text: 'data: [DONE]\n\n', delay_ms: 0 },
      ],
    });
    assert.equal(await utter('what is the weather'), true);
    // The Markdown is drawn once its renderer has loaded.
    await waitFor(
      async () => {
        const [answer] = await newFrames(before, 1, 'the answer as a widget');
        return answer.title === 'what is the weather' && answer.text === 'It is sunny and warm.';
      },
      { timeout: 15_000, what: 'the answer drawn as Markdown' },
    );
    assert.equal((await frames()).length, before + 1);
    assert.deepEqual((await bodies())[0], { message: 'what is the weather', voice: true });

    before = (await frames()).length;
    await agent.control('chat/script', {
      pieces: [
        line({ component: { type: 'text', content: 'a card' } }),
        line({ error: 'agent broke' }),
      ],
    });
    await utter('show me a card');
    const shown = await newFrames(before, 2, 'a component and an error');
    assert.deepEqual(shown, [
      { title: 'show me a card', text: 'a card' },
      { title: 'Voice', text: 'agent broke' },
    ]);
    assert.deepEqual((await bodies())[1], {
      message: 'show me a card',
      voice: true,
      session_id: 'voice-7',
    });

    // A surface by voice: opened at once, the agent not asked.
    const asked = (await bodies()).length;
    await utter('open the terminal');
    await waitFor(
      () => session.exec(() => !!document.querySelector('[data-testid="terminal-app"]')),
      {
        timeout: 10_000,
        what: 'the terminal open',
      },
    );
    assert.equal((await bodies()).length, asked);

    await agent.stop();
    before = (await frames()).length;
    await utter('are you there');
    const failed = await newFrames(before, 1, 'the failed connection as a widget');
    assert.equal(failed[0].title, 'Voice');
    assert.match(failed[0].text, /^Connection failed: ./);

    // The catch-up request with the agent gone: logged, and no widget.
    const widgetCount = (await frames()).length;
    await utter('catch me up');
    await waitFor(
      async () => (await consoleLines()).some((l) => l.startsWith('[tour] catchup failed:')),
      { timeout: 10_000, what: '"[tour] catchup failed:" on the console' },
    );
    assert.equal((await frames()).length, widgetCount);
  });
});
