import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../../test-support/fake-bridge';
import ControlCenter from './ControlCenter';
import { deviceCall, type ControlAction } from './device-call';

type Answer = (args: Record<string, unknown>) => unknown;

const ok = (data: unknown = {}) => ({ success: true, message: '', data });
const NOT_UP =
  'Wi-Fi did not come up — the radio is still off (check rfkill / the hardware switch)';

let bridge: FakeBridge;

/** Installs the bridge with `answers` by command; a missing one rejects. */
function devices(answers: Record<string, Answer>) {
  bridge = installFakeBridge(answers);
}

/** The commands called so far, in order. */
const commands = () => bridge.invoke.mock.calls.map(([name]) => name);
const argsOf = (cmd: string) => bridge.callsOf(cmd).map((call) => call.args);

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

function open() {
  const onClose = vi.fn();
  const view = render(
    <ControlCenter id="controlCenter" zIndex={25} onClose={onClose} onFocus={() => undefined} />,
  );
  return { ...view, onClose };
}

const level = (label: string) => screen.getByTestId(`level-${label}`).textContent;
const wifiStatus = () => screen.getByTestId('status-Wi-Fi').textContent;
const header = (label: string) => screen.getByTestId(`tile-header-${label}`);
/** The `index`th network row. */
function row(index: number): HTMLElement {
  const found = screen.getAllByTestId('wifi-network')[index];
  if (!found) throw new Error(`no network row ${index}`);
  return found;
}
const toggle = (label: string) => screen.getByRole('switch', { name: label });

/** Moves the range input one step at a time, as a drag does. */
function drag(label: string, from: number, to: number) {
  const input = screen.getByRole('slider', { name: label });
  for (let value = from + 1; value <= to; value += 1)
    fireEvent.change(input, { target: { value: String(value) } });
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('deviceCall', () => {
  it.each([
    ['an unknown action', 'REBOOT', {}, null],
    [
      'a record with data, its own fields winning',
      'GET_VOLUME',
      { success: true, message: 'Volume: 30%', data: { level: 30, success: false, message: 'x' } },
      { success: true, message: 'Volume: 30%', level: 30 },
    ],
    [
      'a data that is no object',
      'GET_VOLUME',
      { success: true, data: 7 },
      { success: true, data: 7 },
    ],
    [
      'a data that is a list',
      'GET_VOLUME',
      { success: true, data: [1] },
      { success: true, data: [1] },
    ],
    ['a rejection', 'WIFI_STATUS', 'reject', null],
  ])('answers %s', async (_case, action, answer, expected) => {
    devices(
      answer === 'reject' ? {} : { audio_get_volume: () => answer, wifi_status: () => answer },
    );
    await expect(deviceCall(action as ControlAction, {})).resolves.toEqual(expected);
    expect(commands()).toEqual(action === 'REBOOT' ? [] : [expect.any(String)]);
  });

  it('sends the options as args, and gives up on an answer past its deadline', async () => {
    devices({ audio_set_volume: () => ok(), wifi_status: () => new Promise(() => undefined) });
    await deviceCall('SET_VOLUME', { level: 4 });
    expect(argsOf('audio_set_volume')).toEqual([{ level: 4 }]);
    const hung = deviceCall('WIFI_STATUS');
    await vi.advanceTimersByTimeAsync(10_000);
    await expect(hung).resolves.toBeNull();
  });
});

describe('the status poll', () => {
  it('shows the initial values until answers come, polls in order, and stops on close', async () => {
    devices({
      audio_get_volume: () =>
        new Promise((resolve) =>
          setTimeout(() => {
            resolve(ok({ level: 37, muted: true }));
          }, 1_000),
        ),
    });
    const { unmount } = open();
    expect(level('Volume')).toBe('50%');
    expect(level('Display')).toBe('70%');
    expect(wifiStatus()).toBe('Scanning...');
    expect(screen.getByTestId('status-Bluetooth').textContent).toBe('On');
    expect(screen.getByTestId('icon-volume-2')).toBeTruthy();
    await pass(1_000);
    expect(commands()).toEqual([
      'audio_get_volume',
      'display_get_brightness',
      'wifi_status',
      'bluetooth_status',
    ]);
    expect(level('Volume')).toBe('37%');
    expect(screen.getByTestId('icon-volume-x')).toBeTruthy();
    // The next round starts 5 s after the first, though the volume answer lags.
    await pass(4_000);
    expect(commands()).toHaveLength(5);
    unmount();
    const made = commands().length;
    await pass(20_000);
    expect(commands()).toHaveLength(made);
  });

  it.each([
    [{ state: 'connecting', wifi_on: true }, 'Connecting…'],
    [{ state: 'enabling', wifi_on: true }, 'Turning on…'],
    [{ state: 'connected', wifi_on: true, active_network: 'Home' }, 'Home'],
    [{ state: 'connected', wifi_on: true, active_network: '', ssid: 'Cafe' }, 'Cafe'],
    [{ wifi_on: true }, 'Not Connected'],
    [{ wifi_on: true, state: 7, ssid: 3 }, 'Not Connected'],
  ])('shows the status %j as %j', async (data, text) => {
    devices({ wifi_status: () => ok(data) });
    open();
    await settle();
    expect(wifiStatus()).toBe(text);
  });

  it.each([
    ['a word', 'x'],
    ['a blank', ' '],
    ['null', null],
    ['an object', { level: 3 }],
  ])('keeps the sliders on a level that is %s', async (_case, value) => {
    devices({
      audio_get_volume: () => ok({ level: value }),
      display_get_brightness: () => ok({ level: value }),
    });
    open();
    await settle();
    expect(level('Volume')).toBe('50%');
    expect(level('Display')).toBe('70%');
    expect(screen.getByRole<HTMLInputElement>('slider', { name: 'Display' }).value).toBe('70');
  });
});

describe('the Wi-Fi switch', () => {
  it('holds "Turning on…" for 15 s of polls reporting off, then says the radio is still off', async () => {
    devices({ wifi_status: () => ok({ wifi_on: false, state: 'off' }), toggle_wifi: () => ok() });
    open();
    await settle();
    fireEvent.click(header('Wi-Fi'));
    expect(toggle('Wi-Fi').getAttribute('aria-checked')).toBe('false');
    fireEvent.click(toggle('Wi-Fi'));
    await settle();
    expect(argsOf('toggle_wifi')).toEqual([{ enable: true }]);
    for (let second = 0; second < 14; second += 1) {
      await pass(1_000);
      expect(wifiStatus()).toBe('Turning on…');
      expect(toggle('Wi-Fi').getAttribute('aria-checked')).toBe('true');
    }
    await pass(1_000); // the poll 15 s after the flip
    expect(toggle('Wi-Fi').getAttribute('aria-checked')).toBe('false');
    expect(screen.queryByTestId('wifi-notice')?.textContent).toBe(NOT_UP);
    expect(wifiStatus()).toBe('Off');
  });

  it.each([
    [{ reverted: true, wifi_on: false }, 'The system switched Wi-Fi back off'],
    [{ reverted: true, wifi_on: false, message: 'Blocked by rfkill' }, 'Blocked by rfkill'],
  ])('turns back at once on %j', async (answer, notice) => {
    devices({
      wifi_status: () => ok({ wifi_on: false }),
      toggle_wifi: () => ({ success: false, ...answer }),
    });
    open();
    await settle();
    fireEvent.click(header('Wi-Fi'));
    await settle();
    const made = commands().length;
    fireEvent.click(toggle('Wi-Fi'));
    await settle();
    expect(toggle('Wi-Fi').getAttribute('aria-checked')).toBe('false');
    expect(screen.getByTestId('wifi-notice').textContent).toBe(notice);
    expect(screen.getByTestId('tile-Wi-Fi').textContent).toContain('Wi-Fi is off');
    // No scan and no extra poll follow a revert.
    expect(commands().slice(made)).toEqual(['toggle_wifi']);
  });

  it('switching on opens the list and closes Bluetooth; the hold ends when a poll agrees', async () => {
    let on = false;
    devices({
      wifi_status: () => ok({ wifi_on: on, state: on ? 'connected' : 'off', ssid: 'Home' }),
      toggle_wifi: () => {
        on = true;
        return ok();
      },
      list_networks: () => ok({ networks: [{ ssid: 'Home', active: true }] }),
      scan_bluetooth: () => ok({ devices: [] }),
    });
    open();
    await settle();
    fireEvent.click(header('Bluetooth'));
    fireEvent.click(toggle('Wi-Fi'));
    expect(wifiStatus()).toBe('Turning on…');
    await settle();
    expect(screen.getByTestId('tile-Bluetooth').textContent).not.toContain('No devices found');
    expect(wifiStatus()).toBe('Home');
    expect(screen.getAllByTestId('wifi-network')).toHaveLength(1);
    expect(screen.queryByTestId('wifi-notice')).toBeNull();
  });
});

describe('the network list and joining', () => {
  const list = [
    { ssid: 'Home', security: 'wpa2', active: true },
    { ssid: 'Cafe', security: '' },
    { ssid: 'Office', security: 'wpa2' },
    { security: 'wpa2' },
    'junk',
  ];

  async function openList(connect: Answer = () => ok()) {
    devices({
      wifi_status: () => ok({ wifi_on: true, state: 'connected', active_network: 'Home' }),
      list_networks: () => ok({ networks: list }),
      connect_wifi: connect,
    });
    open();
    await settle();
    fireEvent.click(header('Wi-Fi'));
    await settle();
    return screen.getAllByTestId('wifi-network');
  }

  it('joins an open network at once, and ignores the active one and one without a name', async () => {
    let answer: (value: unknown) => void = () => undefined;
    await openList(() => new Promise((resolve) => (answer = resolve)));
    expect(screen.getAllByTestId('wifi-network').map((entry) => entry.textContent)).toEqual([
      'Home',
      'Cafe',
      'Office',
      'Unknown',
      'Unknown',
    ]);
    fireEvent.click(row(0));
    fireEvent.click(row(3));
    fireEvent.click(row(4));
    expect(argsOf('connect_wifi')).toEqual([]);
    fireEvent.click(row(1));
    await settle();
    expect(argsOf('connect_wifi')).toEqual([{ ssid: 'Cafe' }]);
    expect(screen.getByTestId('join-form').textContent).toContain('Connecting to “Cafe”…');
    expect(row(1).textContent).toBe('Cafeconnecting…');
    // A pick while a join runs is ignored.
    fireEvent.click(row(2));
    expect(screen.queryByLabelText('Password for “Office”')).toBeNull();
    answer(ok());
    await settle();
    expect(screen.queryByTestId('join-form')).toBeNull();
  });

  it('asks a secured network for its password, typed key by key', async () => {
    await openList(() => ({ success: false, message: 'Wrong password for Office' }));
    fireEvent.click(row(2));
    const field = screen.getByLabelText<HTMLInputElement>('Password for “Office”');
    expect(field.type).toBe('password');
    expect(document.activeElement).toBe(field);
    const join = screen.getByRole<HTMLButtonElement>('button', { name: 'Join' });
    expect(join.disabled).toBe(true);
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(argsOf('connect_wifi')).toEqual([]);
    let typed = '';
    for (const key of 'hunter2') {
      typed += key;
      fireEvent.change(field, { target: { value: typed } });
    }
    expect(join.disabled).toBe(false);
    fireEvent.keyDown(field, { key: 'Enter' });
    await settle();
    expect(argsOf('connect_wifi')).toEqual([{ ssid: 'Office', password: 'hunter2' }]);
    expect(screen.getByTestId('join-error').textContent).toBe('Wrong password for Office');
    expect(field.value).toBe('hunter2');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByLabelText('Password for “Office”')).toBeNull();
  });

  it('shows "Connection failed" for a join without an answer', async () => {
    await openList(() => {
      throw new Error('bus gone');
    });
    fireEvent.click(row(1));
    await settle();
    expect(screen.getByTestId('join-error').textContent).toBe('Connection failed');
  });

  it('starts one list refresh at a time and reads a list that is no list as empty', async () => {
    let answer: (value: unknown) => void = () => undefined;
    devices({
      wifi_status: () => ok({ wifi_on: true }),
      list_networks: () => new Promise((resolve) => (answer = resolve)),
    });
    open();
    await settle();
    fireEvent.click(header('Wi-Fi'));
    expect(screen.getByTestId('tile-Wi-Fi').textContent).toContain('Scanning…');
    fireEvent.click(header('Wi-Fi'));
    fireEvent.click(header('Wi-Fi'));
    await settle();
    expect(argsOf('list_networks')).toEqual([{ rescan: true }]);
    answer(ok({ networks: { ssid: 'Home' } }));
    await settle();
    expect(screen.getByTestId('wifi-networks').children).toHaveLength(0);
  });
});

describe('the Bluetooth tile', () => {
  it('flips at once and polls again 2 s later', async () => {
    devices({ bluetooth_status: () => ok({ powered: true }), toggle_bluetooth: () => ok() });
    open();
    await settle();
    fireEvent.click(toggle('Bluetooth'));
    expect(screen.getByTestId('status-Bluetooth').textContent).toBe('Off');
    expect(screen.getByTestId('tile-Bluetooth').getAttribute('aria-expanded')).toBeNull();
    expect(header('Bluetooth').getAttribute('aria-expanded')).toBe('false');
    await settle();
    expect(argsOf('toggle_bluetooth')).toEqual([{ state: 'off' }]);
    const before = bridge.callsOf('bluetooth_status').length;
    await pass(1_900);
    expect(bridge.callsOf('bluetooth_status')).toHaveLength(before);
    await pass(100);
    expect(bridge.callsOf('bluetooth_status')).toHaveLength(before + 1);
    expect(screen.getByTestId('status-Bluetooth').textContent).toBe('On');
  });

  it('scans once while a scan runs, closes the Wi-Fi list and lists what the scan found', async () => {
    let answer: (value: unknown) => void = () => undefined;
    devices({
      list_networks: () => ok({ networks: [] }),
      scan_bluetooth: () => new Promise((resolve) => (answer = resolve)),
    });
    open();
    await settle();
    fireEvent.click(header('Wi-Fi'));
    fireEvent.click(header('Bluetooth'));
    expect(header('Wi-Fi').getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(header('Bluetooth'));
    fireEvent.click(header('Bluetooth'));
    await settle();
    expect(argsOf('scan_bluetooth')).toEqual([{ timeout: 5 }]);
    expect(screen.getByTestId('tile-Bluetooth').textContent).toContain('Scanning…');
    answer(ok({ devices: [{ name: 'Headset', mac: 'AA:BB' }, { mac: 'CC:DD' }, {}] }));
    await settle();
    expect(screen.getAllByTestId('bluetooth-device').map((row) => row.textContent)).toEqual([
      'HeadsetAA:BB',
      'Unknown DeviceCC:DD',
      'Unknown Device',
    ]);
  });

  it('ends a failed scan in "No devices found"', async () => {
    devices({});
    open();
    await settle();
    fireEvent.click(header('Bluetooth'));
    await settle();
    expect(screen.getByTestId('tile-Bluetooth').textContent).toContain('No devices found');
  });
});

describe('the sliders', () => {
  it('sends every step of a drag whose sets settle in between', async () => {
    devices({
      display_get_brightness: () => ok({ level: 40 }),
      display_set_brightness: () => ok(),
    });
    open();
    await settle();
    const input = screen.getByRole('slider', { name: 'Display' });
    for (const value of [41, 42, 43, 44, 45]) {
      fireEvent.change(input, { target: { value: String(value) } });
      await settle();
    }
    expect(argsOf('display_set_brightness')).toEqual(
      [41, 42, 43, 44, 45].map((l) => ({ level: l })),
    );
    expect(level('Display')).toBe('45%');
  });

  it.each([
    ['Display', 'display_set_brightness'],
    ['Volume', 'audio_set_volume'],
  ])('keeps one %s set in flight and sends the newest level last', async (label, cmd) => {
    devices({
      [cmd]: () =>
        new Promise((resolve) =>
          setTimeout(() => {
            resolve(ok());
          }, 300),
        ),
    });
    open();
    await settle();
    drag(label, 50, 60);
    expect(level(label)).toBe('60%');
    await pass(300);
    await pass(300);
    await pass(300);
    expect(argsOf(cmd)).toEqual([{ level: 51 }, { level: 60 }]);
  });
});
