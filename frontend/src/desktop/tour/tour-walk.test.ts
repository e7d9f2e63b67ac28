import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeBridge,
} from '../../test-support/fake-bridge';
import { SPEAKER_KEY } from '../chat-bar/desktop-voice';
import { desktopStore, removeWidget, resetDesktop, spawnWidget } from '../desktop-store';
import { startDesktopVoice } from '../voice/desktop-voice-layer';
import { startTour, tourRunning, tourState } from './tour';
import { installTour } from './tour-hooks-install';

let bridge: FakeBridge;
let stopAll: () => void;
let voice: ReturnType<typeof startDesktopVoice>['layer'];

const CARDS = [
  { type: 'telepath_card', layout: 'image_right', title: 'Lunch', subtitle: 'Ana' },
  { type: 'telepath_card', layout: 'profile_cover', title: 'Rain' },
  { type: 'weather', city: 'Oslo' },
];

const highlighted = () => desktopStore.get().highlightedWidget;
const titleOf = (id: string | null) =>
  desktopStore.get().workspaces[0]?.widgets.find((w) => w.id === id)?.title ?? null;
const cardIndex = () => tourState()?.index ?? null;
const spoken = () => bridge.callsOf('voice_speak');

function start(speaker: 'on' | 'off') {
  localStorage.setItem(SPEAKER_KEY, speaker);
  bridge = installFakeBridge({
    voice_stop_speaking: () => null,
    voice_stop_listening: () => null,
    voice_speak: () => null,
    voice_init: () => null,
    proxy_http_stream: () => null,
  });
  const desktop = startDesktopVoice();
  voice = desktop.layer;
  const uninstall = installTour();
  stopAll = () => {
    uninstall();
    desktop.stop();
  };
}

beforeEach(() => {
  Reflect.deleteProperty(window, '__TARNI_VOICE_BUS__');
  vi.useFakeTimers();
  resetDesktop();
});
afterEach(() => {
  stopAll();
  vi.useRealTimers();
  removeFakeBridge();
});

describe('the tour with the speaker off', () => {
  it('highlights each card 5 s in turn from 1.5 s after clearing and ends silently', async () => {
    start('off');
    spawnWidget('old', { components: [{ type: 'text', content: 'x' }] });
    void startTour([...CARDS, 'not a card']);
    // The old widget slides out for 600 ms; the times count from the end of the clearing.
    await vi.advanceTimersByTimeAsync(600);
    const ids = desktopStore.get().workspaces[0]?.widgets.map((w) => w.id) ?? [];
    expect(ids.map(titleOf)).toEqual(['Catch up', 'Catch up', 'Catch up']);
    const seen: [number, string | null][] = [];
    for (const at of [1400, 1600, 6400, 6600, 11_400, 11_600, 16_400, 16_600]) {
      await vi.advanceTimersByTimeAsync(at - (seen.at(-1)?.[0] ?? 0));
      seen.push([at, highlighted() === null ? null : String(ids.indexOf(highlighted() ?? ''))]);
    }
    expect(seen).toEqual([
      [1400, null],
      [1600, '0'],
      [6400, '0'],
      [6600, '1'],
      [11_400, '1'],
      [11_600, '2'],
      [16_400, '2'],
      [16_600, null],
    ]);
    expect(tourRunning()).toBe(false);
    expect(spoken()).toEqual([]);
  });
});

describe('the tour with the speaker on', () => {
  it('welcomes interrupting, queues each narration and follows speech', async () => {
    start('on');
    void startTour(CARDS);
    await vi.advanceTimersByTimeAsync(0);
    expect(spoken()).toEqual([
      {
        text: "Here's your catch-up. I'll walk you through each card — interrupt me anytime to open one, skip ahead, or stop.",
        interrupt: true,
      },
    ]);
    await vi.advanceTimersByTimeAsync(1500);
    expect(spoken().at(-1)).toEqual({
      text: 'First up. An email from Ana: Lunch.',
      interrupt: false,
    });
    bridge.fire('voice-speaking', true);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(cardIndex()).toBe(0);
    bridge.fire('voice-speaking', false);
    await vi.advanceTimersByTimeAsync(700);
    expect(cardIndex()).toBe(0);
    await vi.advanceTimersByTimeAsync(100);
    expect(cardIndex()).toBe(1);
    expect(spoken().at(-1)).toEqual({ text: 'Next. Top news: Rain.', interrupt: false });
    // A narration whose speech never starts moves on after 20 s.
    await vi.advanceTimersByTimeAsync(19_900);
    expect(cardIndex()).toBe(1);
    await vi.advanceTimersByTimeAsync(100);
    expect(cardIndex()).toBe(2);
    expect(spoken().at(-1)?.text).toBe(
      'And last. Your local weather — the card has the live forecast.',
    );
  });
});

describe('spoken commands during a tour', () => {
  async function touring() {
    start('on');
    void startTour(CARDS);
    await vi.advanceTimersByTimeAsync(1500);
    expect(cardIndex()).toBe(0);
  }

  it('"skip it" moves on', async () => {
    await touring();
    voice.handleUtterance('skip it');
    expect(cardIndex()).toBe(1);
  });

  it('"open the email" ends the tour, says so and opens that card', async () => {
    await touring();
    voice.handleUtterance('open the email');
    expect(tourRunning()).toBe(false);
    expect(highlighted()).toBeNull();
    expect(spoken().at(-1)).toEqual({ text: 'Opening the email card.', interrupt: true });
    const view = desktopStore.get().detailView;
    expect(view?.component).toEqual(CARDS[0]);
    expect(desktopStore.get().selectedWidget).not.toBeNull();
  });

  it('a card whose widget is gone opens the detail view of the card itself', async () => {
    await touring();
    const weatherId = desktopStore.get().workspaces[0]?.widgets[2]?.id ?? '';
    removeWidget(weatherId);
    voice.handleUtterance('show the weather');
    expect(desktopStore.get().detailView).toMatchObject({
      kind: 'WeatherDetail',
      props: { city: 'Oslo' },
    });
  });

  it('any other utterance ends the tour silently and goes on as a question', async () => {
    await touring();
    const before = spoken().length;
    voice.handleUtterance('what is the time');
    expect(tourRunning()).toBe(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(spoken()).toHaveLength(before);
    expect(bridge.callsOf('proxy_http_stream')).toHaveLength(1);
  });

  it('a stop word ends it silently', async () => {
    await touring();
    const before = spoken().length;
    voice.handleUtterance('stop');
    expect(tourRunning()).toBe(false);
    expect(spoken()).toHaveLength(before);
    expect(highlighted()).toBeNull();
  });
});
