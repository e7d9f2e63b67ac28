import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onVoiceEvent } from '../platform/voice';
import { installFakeBridge, removeFakeBridge, type FakeBridge } from '../test-support/fake-bridge';
import { ListeningControl } from './listening-control';
import { useDictation } from './use-dictation';

let bridge: FakeBridge;
let listening = false;

const voiceCommands = () => ({
  voice_start_listening: () => null,
  voice_stop_listening: () => null,
  voice_stop_speaking: () => null,
  voice_status: () => ({ listening, speaking: false, sttLoaded: true, ttsLoaded: false }),
});

beforeEach(() => {
  Reflect.deleteProperty(window, '__TARNI_VOICE_BUS__');
  vi.useFakeTimers();
  bridge = installFakeBridge(voiceCommands());
  listening = false;
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

async function armedControl() {
  const heard: string[] = [];
  const shown: boolean[] = [];
  const errors: string[] = [];
  const control = new ListeningControl({
    showListening: (on) => shown.push(on),
    showError: (text) => errors.push(text),
    onUtterance: (text) => heard.push(text),
  });
  control.attach();
  await vi.advanceTimersByTimeAsync(0);
  expect(await control.start()).toBe(true);
  return { control, heard, shown, errors };
}

describe('the listening control', () => {
  it.each([
    [200, true],
    [300, false],
  ])('a listening-off %i ms after the start leaves it listening: %s', async (ms, stays) => {
    const { control, shown } = await armedControl();
    await vi.advanceTimersByTimeAsync(ms);
    bridge.fire('voice-listening', false);
    expect([control.active, control.isListening]).toEqual([stays, stays]);
    expect(shown.at(-1)).toBe(stays);
  });

  it.each([
    [2900, ['the last words']],
    [3100, []],
  ])('after the button stops it, an utterance at %i ms is taken: %j', async (ms, taken) => {
    const { control, heard } = await armedControl();
    control.stop();
    expect(bridge.callsOf('voice_stop_listening')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(ms);
    bridge.fire('voice-final', { text: 'the last words' });
    expect(heard).toEqual(taken);
  });

  it('ignores utterances while not armed and payloads of the wrong type', async () => {
    const heard: string[] = [];
    const shown: boolean[] = [];
    const control = new ListeningControl({
      showListening: (on) => shown.push(on),
      showError: () => undefined,
      onUtterance: (text) => heard.push(text),
    });
    control.attach();
    await vi.advanceTimersByTimeAsync(0);
    bridge.fire('voice-final', { text: 'not armed' });
    bridge.fire('voice-listening', true);
    await control.start();
    bridge.fire('voice-final', { nope: 1 });
    bridge.fire('voice-final', 'bare text');
    bridge.fire('voice-listening', 'no');
    bridge.fire('voice-final', { text: 'armed' });
    expect(heard).toEqual(['armed']);
    expect(shown).toEqual([true]);
  });

  it('a voice error ends listening only when the recogniser says it stopped', async () => {
    const { control, errors } = await armedControl();
    listening = true;
    bridge.fire('voice-error', { text: 'microphone silent' });
    await vi.advanceTimersByTimeAsync(0);
    expect(control.active).toBe(true);
    listening = false;
    bridge.fire('voice-error', { text: 'STT init failed: x' });
    await vi.advanceTimersByTimeAsync(0);
    expect(errors).toEqual(['microphone silent', 'STT init failed: x']);
    expect([control.active, control.isListening]).toEqual([false, false]);
  });

  it('a failed start shows its text and leaves the component idle', async () => {
    bridge = installFakeBridge({
      ...voiceCommands(),
      voice_start_listening: () => {
        throw new Error(
          'voice models not installed at /r/models/x — run shell/download_voice_models',
        );
      },
    });
    const errors: string[] = [];
    const control = new ListeningControl({
      showListening: () => undefined,
      showError: (text, cause) => errors.push(`${cause}: ${text}`),
      onUtterance: () => undefined,
    });
    expect(await control.start()).toBe(false);
    expect(errors).toEqual([
      'start: voice models not installed at /r/models/x — run shell/download_voice_models',
    ]);
    expect(control.active).toBe(false);
  });

  it('going away stops an armed recogniser and hears nothing more', async () => {
    const { control, heard } = await armedControl();
    control.dispose();
    expect(bridge.callsOf('voice_stop_listening')).toHaveLength(1);
    bridge.fire('voice-final', { text: 'late' });
    expect(heard).toEqual([]);
  });
});

describe('the voice bus', () => {
  it('serves three subscribers with one native listener', async () => {
    const seen: string[] = [];
    for (const who of ['a', 'b', 'c']) {
      await onVoiceEvent('voice-final', (text) => seen.push(`${who}:${text}`));
    }
    expect(bridge.listen.mock.calls.map(([name]) => name)).toEqual(['voice-final']);
    bridge.fire('voice-final', { text: 'hi' });
    expect(seen).toEqual(['a:hi', 'b:hi', 'c:hi']);
  });

  it('retries a failed install at the next subscription', async () => {
    bridge.listen.mockRejectedValueOnce(new Error('cannot listen'));
    await expect(onVoiceEvent('voice-speaking', () => undefined)).rejects.toThrow('cannot listen');
    const seen: boolean[] = [];
    await onVoiceEvent('voice-speaking', (on) => seen.push(on));
    expect(bridge.listen).toHaveBeenCalledTimes(2);
    bridge.fire('voice-speaking', true);
    expect(seen).toEqual([true]);
  });

  it('does nothing outside the application', async () => {
    removeFakeBridge();
    const stop = await onVoiceEvent('voice-final', () => undefined);
    stop();
    expect(window.__TARNI_VOICE_BUS__).toBeUndefined();
  });
});

function Field({ name, texts }: { name: string; texts: string[] }) {
  const { listening, toggle } = useDictation(
    (text) => texts.push(`${name}:${text}`),
    () => undefined,
  );
  return (
    <button type="button" onClick={toggle}>
      {name} {listening ? 'listening' : 'idle'}
    </button>
  );
}

describe('dictation', () => {
  it('a second field that starts releases the first', async () => {
    const texts: string[] = [];
    render(
      <>
        <Field name="one" texts={texts} />
        <Field name="two" texts={texts} />
      </>,
    );
    await act(() => vi.advanceTimersByTimeAsync(0));
    await act(async () => {
      screen.getByText('one idle').click();
      await vi.advanceTimersByTimeAsync(0);
    });
    bridge.fire('voice-final', { text: ' for one ' });
    await act(async () => {
      screen.getByText('two idle').click();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(screen.getByText('one idle')).toBeTruthy();
    expect(screen.getByText('two listening')).toBeTruthy();
    bridge.fire('voice-final', { text: 'for two' });
    bridge.fire('voice-final', { text: '   ' });
    expect(texts).toEqual(['one:for one', 'two:for two']);
    // Taking the microphone over does not stop the session the second field now owns.
    expect(bridge.callsOf('voice_stop_listening')).toHaveLength(0);
  });
});
