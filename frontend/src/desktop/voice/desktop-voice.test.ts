import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BridgeChannel } from '../../types/bridge-global';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeBridge,
} from '../../test-support/fake-bridge';
import { createChatVoice, type ChatVoiceInputs } from '../../surfaces/revedEvev/chat-voice';
import { chatBarStore } from '../chat-bar/chat-bar-store';
import { SPEAKER_KEY, voiceStore } from '../chat-bar/desktop-voice';
import { desktopStore, resetDesktop } from '../desktop-store';
import { startDesktopVoice } from './desktop-voice-layer';
import { getStateClient } from '../../platform/state-client';
import { handleAgentEvent } from '../agent-events';

const widgets = () =>
  (desktopStore.get().workspaces[desktopStore.get().current]?.widgets ?? []).map((w) => ({
    title: w.title,
    components: (w.content as { components: unknown[] }).components,
  }));

interface Stream {
  body: Record<string, unknown>;
  send: (piece: string) => void;
  end: () => void;
  fail: (text: string) => void;
}

let bridge: FakeBridge;
let streams: Stream[];

function install() {
  streams = [];
  bridge = installFakeBridge({
    voice_start_listening: () => null,
    voice_stop_listening: () => null,
    voice_stop_speaking: () => null,
    voice_init: () => null,
    voice_speak: () => null,
    voice_status: () => ({ listening: false, speaking: false, sttLoaded: false, ttsLoaded: false }),
    proxy_http_stream: (args) =>
      new Promise((resolve, reject) => {
        const channel = args.onChunk as BridgeChannel<string>;
        streams.push({
          body: JSON.parse(String(args.body)) as Record<string, unknown>,
          send: (piece) => {
            channel.onmessage(piece);
          },
          end: () => {
            resolve(null);
          },
          fail: (text) => {
            reject(new Error(text));
          },
        });
      }),
  });
}

const settle = () => vi.advanceTimersByTimeAsync(0);
const spoken = () => bridge.callsOf('voice_speak');

beforeEach(() => {
  Reflect.deleteProperty(window, '__TARNI_VOICE_BUS__');
  localStorage.clear();
  vi.useFakeTimers();
  resetDesktop();
  install();
  // The reply's broken line is reported on the console and skipped.
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

// One reply cut at awkward places: inside a line, inside a JSON string, between "data:"
// and its value.
const REPLY = [
  'data: {"session_id":"s-1"}\n',
  'data: {"chunk":"The **weather** today is sunny. "}\ndata: {"chu',
  'nk":"Take [a hat](https://a.test/hat). Later it rains"}\n',
  'not a data line\ndata: {broken json\ndata: {"chunk":" a little."}\n',
  'data: [DONE]\ndata: {"chunk":"after the end"}\n',
];

describe('a spoken question on the desktop', () => {
  it('with replies on, speaks whole sentences without Markdown and makes no widget', async () => {
    const { layer, stop } = startDesktopVoice();
    layer.handleUtterance('what is the weather');
    await settle();
    expect(chatBarStore.get().loading).toBe(true);
    const [stream] = streams;
    for (const piece of REPLY) stream?.send(piece);
    await settle();
    // Before the end only whole sentences of 25+ characters, queued behind each other.
    expect(spoken()).toEqual([
      { text: 'The weather today is sunny.', interrupt: false },
      { text: 'Take a hat.', interrupt: false },
    ]);
    stream?.end();
    await settle();
    expect(spoken().at(-1)).toEqual({ text: 'Later it rains a little.', interrupt: false });
    expect(stream?.body).toEqual({ message: 'what is the weather', voice: true });
    expect(widgets()).toEqual([]);
    expect(chatBarStore.get().loading).toBe(false);
    stop();
  });

  it('with replies off, shows the answer as one Markdown widget titled by the question', async () => {
    localStorage.setItem(SPEAKER_KEY, 'off');
    const { layer, stop } = startDesktopVoice();
    layer.handleUtterance('what is the weather');
    await settle();
    for (const piece of REPLY) streams[0]?.send(piece);
    streams[0]?.end();
    await settle();
    expect(spoken()).toEqual([]);
    expect(widgets()).toEqual([
      {
        title: 'what is the weather',
        components: [
          {
            type: 'markdown',
            content:
              'The **weather** today is sunny. Take [a hat](https://a.test/hat). Later it rains a little.',
          },
        ],
      },
    ]);
    // The second question carries the session the first reply named.
    layer.handleUtterance('and tomorrow');
    await settle();
    expect(streams[1]?.body).toEqual({ message: 'and tomorrow', voice: true, session_id: 's-1' });
    stop();
  });

  it('shows components, stream errors and transport failures as widgets', async () => {
    localStorage.setItem(SPEAKER_KEY, 'off');
    const { layer, stop } = startDesktopVoice();
    layer.handleUtterance('show a chart');
    await settle();
    streams[0]?.send('data: {"component":{"type":"chart","data":[]}}\n');
    streams[0]?.send('data: {"component":"not an object"}\ndata: {"component":[1]}\n');
    streams[0]?.send('data: {"error":"agent broke"}\ndata: {"chunk":"ignored"}\n');
    streams[0]?.end();
    await settle();
    layer.handleUtterance('again');
    await settle();
    streams[1]?.fail('connect failed: no such file');
    await settle();
    expect(widgets()).toEqual([
      { title: 'show a chart', components: [{ type: 'chart', data: [] }] },
      { title: 'Voice', components: [{ type: 'error', content: 'agent broke' }] },
      {
        title: 'Voice',
        components: [{ type: 'error', content: 'Connection failed: connect failed: no such file' }],
      },
    ]);
    expect(chatBarStore.get().loading).toBe(false);
    stop();
  });

  it('a stop word stops speech and listening and turns replies off', async () => {
    const { layer, stop } = startDesktopVoice();
    layer.toggleMic();
    await settle();
    expect(voiceStore.get().listening).toBe(true);
    layer.handleUtterance('Stop!');
    await settle();
    expect(bridge.callsOf('voice_stop_speaking').length).toBeGreaterThan(0);
    expect(bridge.callsOf('voice_stop_listening')).toHaveLength(1);
    expect(localStorage.getItem(SPEAKER_KEY)).toBe('off');
    expect(voiceStore.get()).toMatchObject({ listening: false, speakerOn: false });
    expect(streams).toEqual([]);
    stop();
  });

  it('an intent opens its surface, says so interrupting, and asks the agent nothing', async () => {
    const unfollow = getStateClient().onEvent(handleAgentEvent);
    const { layer, stop } = startDesktopVoice();
    layer.handleUtterance('open the terminal');
    await settle();
    unfollow();
    expect(desktopStore.get().overlays.terminal).toBe(true);
    expect(spoken()).toEqual([{ text: 'Opening the terminal.', interrupt: true }]);
    expect(streams).toEqual([]);
    stop();
  });

  it('a voice error becomes a Voice widget and ends listening when the recogniser stopped', async () => {
    const { layer, stop } = startDesktopVoice();
    layer.toggleMic();
    await settle();
    const error = vi.mocked(console.error);
    bridge.fire('voice-error', { text: 'STT init failed: no model' });
    await settle();
    expect(error).toHaveBeenCalledWith('[voice]', 'STT init failed: no model');
    expect(widgets()).toEqual([
      { title: 'Voice', components: [{ type: 'error', content: 'STT init failed: no model' }] },
    ]);
    expect(voiceStore.get().listening).toBe(false);
    stop();
  });
});

describe('a spoken question in the chat view', () => {
  function chat(running: { value: boolean }) {
    const inputs = {
      submitSpoken: vi.fn<(text: string) => boolean>(() => true),
      showNotice: vi.fn(),
      speakerOn: true,
      turnRepliesOff: vi.fn(),
      replyRunning: () => running.value,
      stopReply: vi.fn(),
    } satisfies ChatVoiceInputs;
    const voice = createChatVoice(() => inputs, {
      setListening: () => undefined,
      setSpeaking: () => undefined,
    });
    return { inputs, voice };
  }

  it('stops the running reply and goes once it has ended', async () => {
    const running = { value: true };
    const { inputs, voice } = chat(running);
    voice.handleUtterance('a new question');
    expect(inputs.stopReply).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(450);
    expect(inputs.submitSpoken).not.toHaveBeenCalled();
    voice.onReplyEnd(true);
    running.value = false;
    await vi.advanceTimersByTimeAsync(150);
    expect(inputs.submitSpoken.mock.calls).toEqual([['a new question']]);
    expect(bridge.callsOf('voice_init')).toEqual([{ loadTts: true }]);
    // The reply to it is spoken: it is a spoken turn.
    voice.onReplyChunk('This is the spoken answer. And');
    voice.onReplyEnd(false);
    await settle();
    expect(spoken()).toEqual([
      { text: 'This is the spoken answer.', interrupt: false },
      { text: 'And', interrupt: false },
    ]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(inputs.submitSpoken).toHaveBeenCalledTimes(1);
    voice.dispose();
  });

  it('drops the question when the reply is still running at the twentieth check', async () => {
    const running = { value: true };
    const { inputs, voice } = chat(running);
    voice.handleUtterance('too late');
    await vi.advanceTimersByTimeAsync(20 * 150 + 1);
    running.value = false;
    await vi.advanceTimersByTimeAsync(10_000);
    expect(inputs.submitSpoken).not.toHaveBeenCalled();
    // A typed question's reply afterwards is not spoken.
    voice.onReplyChunk('A typed answer that is long enough. Yes.');
    voice.onReplyEnd(false);
    await settle();
    expect(spoken()).toEqual([]);
    voice.dispose();
  });

  it('a stop word ends listening and turns replies off', () => {
    const { inputs, voice } = chat({ value: false });
    voice.handleUtterance("that's enough");
    expect(inputs.turnRepliesOff).toHaveBeenCalledTimes(1);
    expect(inputs.submitSpoken).not.toHaveBeenCalled();
    voice.dispose();
  });
});
