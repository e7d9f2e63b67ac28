import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import {
  browserViewAction,
  closeBrowserView,
  createBrowserView,
  navigateBrowserView,
  onBrowserNavigated,
  readBrowserView,
  setBrowserViewBounds,
  showBrowserView,
  zoomBrowserView,
} from './browser-views';
import { clipboardWrite, onClipboardWrite } from './clipboard';
import { pickFile, pickFiles, pickFolder } from './dialogs';
import { closeSecondScreen, openSecondScreen } from './host-commands';
import {
  closeTerminal,
  createTerminal,
  onTerminalExit,
  onTerminalOutput,
  resizeTerminal,
  writeTerminal,
} from './terminal';
import {
  activateToplevel,
  closeToplevel,
  listToplevels,
  minimizeToplevel,
  onToplevelsChanged,
} from './toplevels';
import {
  initVoice,
  onVoiceFinal,
  onVoiceListening,
  setVoice,
  speak,
  startListening,
  stopListening,
  stopSpeaking,
  voiceStatus,
} from './voice';

afterEach(() => {
  removeFakeBridge();
  Reflect.deleteProperty(window, '__TARNI_VOICE_BUS__');
});

const bounds = { x: 1, y: 2, width: 300, height: 200 };

// Each call, the command it sends and the arguments it sends them with.
const CALLS: [string, () => Promise<unknown>, string, Record<string, unknown>][] = [
  ['createTerminal', () => createTerminal(3, 80, 24), 'pty_spawn', { id: 3, cols: 80, rows: 24 }],
  ['writeTerminal', () => writeTerminal(3, 'ls\r'), 'pty_write', { id: 3, data: 'ls\r' }],
  [
    'resizeTerminal',
    () => resizeTerminal(3, 100, 30),
    'pty_resize',
    { id: 3, cols: 100, rows: 30 },
  ],
  ['closeTerminal', () => closeTerminal(3), 'pty_kill', { id: 3 }],
  ['activateToplevel', () => activateToplevel(7), 'toplevel_activate', { id: 7 }],
  ['minimizeToplevel', () => minimizeToplevel(7), 'toplevel_minimize', { id: 7 }],
  ['closeToplevel', () => closeToplevel(7), 'toplevel_close', { id: 7 }],
  ['openSecondScreen', openSecondScreen, 'open_second_screen', {}],
  ['closeSecondScreen', closeSecondScreen, 'close_second_screen', {}],
  ['startListening', startListening, 'voice_start_listening', {}],
  ['stopListening', stopListening, 'voice_stop_listening', {}],
  ['initVoice', () => initVoice(true), 'voice_init', { loadTts: true }],
  ['speak', () => speak('Hello.', true), 'voice_speak', { text: 'Hello.', interrupt: true }],
  ['stopSpeaking', stopSpeaking, 'voice_stop_speaking', {}],
  ['setVoice', () => setVoice(2, 1.5), 'voice_set_voice', { speakerId: 2, speed: 1.5 }],
  [
    'createBrowserView',
    () => createBrowserView('tarni-browser-1', 'a.test', bounds),
    'browser_create',
    { label: 'tarni-browser-1', url: 'a.test', ...bounds },
  ],
  [
    'navigateBrowserView',
    () => navigateBrowserView('tarni-browser-1', 'b.test'),
    'browser_navigate',
    { label: 'tarni-browser-1', url: 'b.test' },
  ],
  [
    'browserViewAction',
    () => browserViewAction('tarni-browser-1', { kind: 'click', x: 3 }),
    'browser_action',
    { label: 'tarni-browser-1', action: { kind: 'click', x: 3 } },
  ],
  [
    'setBrowserViewBounds',
    () => setBrowserViewBounds('tarni-browser-1', bounds),
    'browser_bounds',
    { label: 'tarni-browser-1', ...bounds },
  ],
  [
    'showBrowserView',
    () => showBrowserView('tarni-browser-1', false),
    'browser_show',
    { label: 'tarni-browser-1', visible: false },
  ],
  [
    'zoomBrowserView',
    () => zoomBrowserView('tarni-browser-1', 1.25),
    'browser_zoom',
    { label: 'tarni-browser-1', factor: 1.25 },
  ],
  ['closeBrowserView', () => closeBrowserView('tarni-browser-1'), 'browser_close', {}],
  ['pickFolder', () => pickFolder({ title: 'Open' }), 'plugin:dialog|open', {}],
];

describe('the platform clients', () => {
  it.each(CALLS)('%s sends %s inside the application', async (_name, call, command, args) => {
    const bridge = installFakeBridge({ [command]: () => null });
    await call();
    expect(bridge.callsOf(command)).toHaveLength(1);
    expect(bridge.callsOf(command)[0]).toMatchObject(args);
  });

  it.each(CALLS)('%s does nothing outside the application', async (_name, call) => {
    if (_name === 'openSecondScreen' || _name === 'closeSecondScreen') {
      // The host commands call the bridge without testing for it.
      await expect(call()).rejects.toThrow('no native bridge');
      return;
    }
    await expect(call()).resolves.not.toThrow();
  });

  it('rejects with the native text inside the application', async () => {
    installFakeBridge({
      toplevel_activate: () => {
        throw new Error('no seat');
      },
    });
    await expect(activateToplevel(1)).rejects.toThrow('no seat');
  });

  it('skips blank speech and reads a status of another shape as none', async () => {
    const bridge = installFakeBridge({ voice_speak: () => null, voice_status: () => ({ x: 1 }) });
    await speak('   ', false);
    expect(bridge.callsOf('voice_speak')).toEqual([]);
    expect(await voiceStatus()).toBeNull();
    removeFakeBridge();
    expect(await voiceStatus()).toBeNull();
  });

  it('parses a page snapshot; an answer that is no JSON object reads as null', async () => {
    let answer: unknown = '{"title":"A","links":[]}';
    installFakeBridge({ browser_read: () => answer });
    expect(await readBrowserView('tarni-browser-1')).toEqual({ title: 'A', links: [] });
    for (answer of ['not json', '[1,2]', 'null', 42]) {
      expect(await readBrowserView('tarni-browser-1'), String(answer)).toBeNull();
    }
  });

  it('keeps the well-formed windows of a list and of each change', async () => {
    const good = { id: 1, title: 'foot', app_id: 'foot', minimized: false, activated: true };
    const bridge = installFakeBridge({ toplevel_list: () => [good, { id: '2' }, null] });
    expect(await listToplevels()).toEqual([good]);
    const seen: unknown[] = [];
    await onToplevelsChanged((list) => seen.push(list));
    bridge.fire('toplevels_changed', [good, 'x']);
    bridge.fire('toplevels_changed', undefined);
    expect(seen).toEqual([[good], []]);
  });

  it('hands on terminal output and exits of the right shape only', async () => {
    const bridge = installFakeBridge();
    const output: unknown[] = [];
    const exits: number[] = [];
    const stop = await onTerminalOutput((piece) => output.push(piece));
    await onTerminalExit((id) => exits.push(id));
    bridge.fire('pty://output', { id: 1, data: 'a' });
    bridge.fire('pty://output', { id: '1', data: 'b' });
    bridge.fire('pty://exit', 1);
    bridge.fire('pty://exit', { id: 1 });
    stop();
    bridge.fire('pty://output', { id: 1, data: 'c' });
    expect(output).toEqual([{ id: 1, data: 'a' }]);
    expect(exits).toEqual([1]);
  });

  it('hands on host navigations', async () => {
    const bridge = installFakeBridge();
    const seen: unknown[] = [];
    await onBrowserNavigated((event) => seen.push(event));
    bridge.fire('browser://navigated', { label: 'tarni-browser-1', url: 'https://a.test/' });
    bridge.fire('browser://navigated', { label: 1 });
    expect(seen).toEqual([{ label: 'tarni-browser-1', url: 'https://a.test/' }]);
  });

  it('shares one native listener per voice event among all handlers', async () => {
    const bridge = installFakeBridge();
    const a: string[] = [];
    const b: string[] = [];
    const stopA = await onVoiceFinal((text) => a.push(text));
    await onVoiceFinal((text) => b.push(text));
    const flags: boolean[] = [];
    await onVoiceListening((on) => flags.push(on));
    expect(bridge.listen.mock.calls.map(([name]) => name)).toEqual([
      'voice-final',
      'voice-listening',
    ]);
    bridge.fire('voice-final', { text: 'one' });
    stopA();
    bridge.fire('voice-final', { text: 'two' });
    bridge.fire('voice-final', 'bare');
    bridge.fire('voice-listening', true);
    expect([a, b, flags]).toEqual([['one'], ['one', 'two'], [true]]);
  });

  it('gives picked paths, none when cancelled or outside the application', async () => {
    let picked: unknown = ['/a', 3, '/b'];
    const bridge = installFakeBridge({ 'plugin:dialog|open': () => picked });
    expect(await pickFiles()).toEqual(['/a', '/b']);
    expect(bridge.callsOf('plugin:dialog|open')[0]).toEqual({
      options: { directory: false, multiple: true },
    });
    picked = null;
    expect([await pickFile(), await pickFiles(), await pickFolder()]).toEqual([null, [], null]);
    picked = '/home/u/p';
    expect(await pickFolder({ recursive: true })).toBe('/home/u/p');
    expect(bridge.callsOf('plugin:dialog|open').at(-1)).toEqual({
      options: { recursive: true, directory: true, multiple: false },
    });
    removeFakeBridge();
    expect(await pickFile()).toBeNull();
  });

  it('tells the clipboard listeners of each written text, not of a failed write', async () => {
    let fail = false;
    installFakeBridge({
      'plugin:clipboard-manager|write_text': () => {
        if (fail) throw new Error('no display');
        return null;
      },
    });
    const seen: string[] = [];
    const broken = vi.fn(() => {
      throw new Error('listener broke');
    });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const stopBroken = onClipboardWrite(broken);
    const stop = onClipboardWrite((text) => seen.push(text));
    await clipboardWrite('one');
    fail = true;
    await expect(clipboardWrite('two')).rejects.toThrow('no display');
    stop();
    stopBroken();
    fail = false;
    await clipboardWrite('three');
    expect(seen).toEqual(['one']);
    expect(broken).toHaveBeenCalledTimes(1);
    expect(errors).toHaveBeenCalledTimes(1);
    errors.mockRestore();
  });
});
