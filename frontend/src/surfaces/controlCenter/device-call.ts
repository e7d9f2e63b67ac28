import { withTimeLimit } from '../../lib/time-limit';
import { isPlainObject } from '../../lib/plain-object';
import { audioGetVolume, audioSetVolume } from '../../platform/devices/audio';
import { bluetoothStatus, scanBluetooth, toggleBluetooth } from '../../platform/devices/bluetooth';
import { displayGetBrightness, displaySetBrightness } from '../../platform/devices/display';
import { connectWifi, listNetworks, toggleWifi, wifiStatus } from '../../platform/devices/network';

// How long the panel waits on one command before it counts as unanswered. The
// native side bounds its own bus calls; these only keep a lost answer from
// holding a flag (scanning, joining, a slider's pending set) for ever.
const QUICK_DEADLINE_MS = 10_000;
// A list waits out the radio's rescan, a Bluetooth scan its 5 s discovery.
const SCAN_DEADLINE_MS = 30_000;
// A join waits for the connection to come up or be refused.
const JOIN_DEADLINE_MS = 60_000;

const ACTIONS = {
  GET_VOLUME: { call: audioGetVolume, deadlineMs: QUICK_DEADLINE_MS },
  SET_VOLUME: { call: audioSetVolume, deadlineMs: QUICK_DEADLINE_MS },
  GET_BRIGHTNESS: { call: displayGetBrightness, deadlineMs: QUICK_DEADLINE_MS },
  SET_BRIGHTNESS: { call: displaySetBrightness, deadlineMs: QUICK_DEADLINE_MS },
  WIFI_STATUS: { call: wifiStatus, deadlineMs: QUICK_DEADLINE_MS },
  LIST_WIFI_NETWORKS: { call: listNetworks, deadlineMs: SCAN_DEADLINE_MS },
  TOGGLE_WIFI: { call: toggleWifi, deadlineMs: QUICK_DEADLINE_MS },
  CONNECT_WIFI: { call: connectWifi, deadlineMs: JOIN_DEADLINE_MS },
  SCAN_BLUETOOTH: { call: scanBluetooth, deadlineMs: SCAN_DEADLINE_MS },
  BLUETOOTH_STATUS: { call: bluetoothStatus, deadlineMs: QUICK_DEADLINE_MS },
  TOGGLE_BLUETOOTH: { call: toggleBluetooth, deadlineMs: QUICK_DEADLINE_MS },
} as const;

export type ControlAction = keyof typeof ACTIONS;

/** The typed options of an action's command. */
export type ActionArgs<A extends ControlAction> = NonNullable<
  Parameters<(typeof ACTIONS)[A]['call']>[0]
>;

/** A flattened answer: the fields of `data` under the record's own. */
export type DeviceAnswer = Record<string, unknown>;

/**
 * Runs the device command behind `action` with {args}. An object answer
 * whose `data` is an object comes back flat, the record's own fields (its
 * `success` and `message`) winning; any other answer comes back as it is.
 * An unknown action, a rejected call or one past its deadline gives null.
 * Neither the options nor the answer are logged: a join carries a password.
 */
export async function deviceCall<A extends ControlAction>(
  action: A,
  args?: ActionArgs<A>,
): Promise<unknown> {
  // The name may come from outside the type system (a test, a stale caller).
  if (!Object.hasOwn(ACTIONS, action)) return null;
  // Each entry's options are checked at the call site through `ActionArgs`.
  const call = ACTIONS[action].call as (options: object) => Promise<unknown>;
  let answer: unknown;
  try {
    answer = await withTimeLimit(action, ACTIONS[action].deadlineMs, () => call(args ?? {}));
  } catch {
    return null;
  }
  if (isPlainObject(answer) && isPlainObject(answer.data)) {
    const { data, ...own } = answer;
    return { ...data, ...own };
  }
  return answer;
}

/** The answer when it is an object whose `success` is exactly true, else null. */
export function succeeded(answer: unknown): DeviceAnswer | null {
  return isPlainObject(answer) && answer.success === true ? answer : null;
}
