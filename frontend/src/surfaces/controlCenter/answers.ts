import { isPlainObject } from '../../lib/plain-object';
import type { DeviceAnswer } from './device-call';

export interface WifiNetwork {
  ssid: string | undefined;
  secure: boolean;
  active: boolean;
}

export interface BluetoothDevice {
  name: string | undefined;
  mac: string | undefined;
}

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);

/**
 * A reported level as a slider value: a number, or a numeric text, held to
 * 0..100; anything else (a word, a blank, null) is no level.
 */
export function readLevel(value: unknown): number | null {
  const level =
    typeof value === 'number'
      ? value
      : typeof value === 'string' && value.trim() !== ''
        ? Number(value)
        : NaN;
  return Number.isFinite(level) ? Math.min(100, Math.max(0, level)) : null;
}

const entries = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.map((entry) => (isPlainObject(entry) ? entry : {})) : [];

/** The `networks` of a list answer; a field that is not a list reads as empty. */
export const readNetworks = (answer: DeviceAnswer): WifiNetwork[] =>
  entries(answer.networks).map((entry) => ({
    ssid: text(entry.ssid),
    secure: entry.security !== undefined && entry.security !== null && entry.security !== '',
    active: entry.active === true,
  }));

/** The `devices` of a scan answer; a field that is not a list reads as empty. */
export const readDevices = (answer: DeviceAnswer): BluetoothDevice[] =>
  entries(answer.devices).map((entry) => ({ name: text(entry.name), mac: text(entry.mac) }));

/** The Wi-Fi tile's status line for a status answer whose radio reads `on`. */
export function wifiStatusText(answer: DeviceAnswer, on: boolean): string {
  const state = text(answer.state) ?? (on ? 'disconnected' : 'off');
  if (state === 'connecting') return 'Connecting…';
  if (state === 'enabling') return 'Turning on…';
  const named = [answer.active_network, answer.ssid].find(
    (name): name is string => typeof name === 'string' && name !== '',
  );
  return named ?? 'Not Connected';
}
