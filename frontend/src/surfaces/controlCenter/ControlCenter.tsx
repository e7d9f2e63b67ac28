import { Bluetooth, SunMedium, Volume2, VolumeX, Wifi } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { isPlainObject } from '../../lib/plain-object';
import type { SurfaceProps } from '../surface-contract';
import { PanelHeader } from '../../ui/PanelHeader';
import { usePoll } from '../../ui/usePoll';
import {
  readDevices,
  readLevel,
  readNetworks,
  wifiStatusText,
  type BluetoothDevice,
  type WifiNetwork,
} from './answers';
import { BluetoothDeviceList } from './BluetoothDeviceList';
import { ControlTile } from './ControlTile';
import { deviceCall, succeeded } from './device-call';
import { JoinForm, type JoinTarget } from './JoinForm';
import { latestLevelSender } from './latest-level';
import { LevelSlider } from './LevelSlider';
import { WifiNetworkList } from './WifiNetworkList';

const POLL_INTERVAL_MS = 5_000;
// A round is four device calls, each under its own deadline; this only bounds
// the round as a whole for the poll's bookkeeping.
const POLL_ROUND_DEADLINE_MS = 45_000;
// How long polls that report the radio the other way may not overrule a flip.
const WIFI_HOLD_MS = 15_000;
// The adapter's power settles quickly: one extra poll this long after a flip.
const BLUETOOTH_RECHECK_MS = 2_000;

const NOT_UP =
  'Wi-Fi did not come up — the radio is still off (check rfkill / the hardware switch)';
const STILL_ON = 'Wi-Fi is still on';
const SWITCHED_BACK = 'The system switched Wi-Fi back off';

interface Hold {
  desired: boolean;
  until: number;
}

/** The quick-settings panel: Wi-Fi and Bluetooth tiles, volume and brightness sliders. */
export default function ControlCenter({ onClose }: SurfaceProps<'controlCenter'>) {
  const [volume, setVolume] = useState(50);
  const [muted, setMuted] = useState(false);
  const [brightness, setBrightness] = useState(70);

  const [wifiOn, setWifiOn] = useState(true);
  const [wifiStatus, setWifiStatus] = useState('Scanning...');
  const [wifiExpanded, setWifiExpanded] = useState(false);
  const [networks, setNetworks] = useState<WifiNetwork[]>([]);
  const [networkScan, setNetworkScan] = useState(false);
  const [wifiNotice, setWifiNotice] = useState<string | null>(null);
  const [transition, setTransition] = useState<string | null>(null);

  const [bluetoothOn, setBluetoothOn] = useState(true);
  const [bluetoothExpanded, setBluetoothExpanded] = useState(false);
  const [devices, setDevices] = useState<BluetoothDevice[]>([]);
  const [deviceScan, setDeviceScan] = useState(false);

  const [target, setTarget] = useState<JoinTarget | null>(null);
  const [password, setPassword] = useState('');
  const [joining, setJoining] = useState(false);
  const [joinError, setJoinError] = useState<string | null>(null);

  // Guards read by callbacks between renders.
  const hold = useRef<Hold | null>(null);
  const scanningNetworks = useRef(false);
  const scanningDevices = useRef(false);
  const joinRunning = useRef(false);
  const open = useRef(true);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    open.current = true;
    const pending = timers.current;
    return () => {
      open.current = false;
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const applyWifiStatus = useCallback((answer: Record<string, unknown>) => {
    const on = answer.wifi_on === true;
    const held = hold.current;
    if (!(held && on !== held.desired && Date.now() < held.until)) {
      if (held) {
        if (on !== held.desired) setWifiNotice(held.desired ? NOT_UP : STILL_ON);
        hold.current = null;
        setTransition(null);
      }
      setWifiOn(on);
    }
    setWifiStatus(wifiStatusText(answer, on));
  }, []);

  const pollOnce = useCallback(
    async (signal?: AbortSignal) => {
      const stopped = () => !open.current || signal?.aborted === true;
      const volumeAnswer = succeeded(await deviceCall('GET_VOLUME'));
      if (stopped()) return;
      if (volumeAnswer) {
        const level = readLevel(volumeAnswer.level);
        if (level !== null) setVolume(level);
        setMuted(volumeAnswer.muted === true);
      }
      const brightnessAnswer = succeeded(await deviceCall('GET_BRIGHTNESS'));
      if (stopped()) return;
      const level = brightnessAnswer && readLevel(brightnessAnswer.level);
      if (level != null) setBrightness(level);
      const wifiAnswer = succeeded(await deviceCall('WIFI_STATUS'));
      if (stopped()) return;
      if (wifiAnswer) applyWifiStatus(wifiAnswer);
      const bluetoothAnswer = succeeded(await deviceCall('BLUETOOTH_STATUS'));
      if (stopped()) return;
      if (bluetoothAnswer) setBluetoothOn(bluetoothAnswer.powered === true);
    },
    [applyWifiStatus],
  );

  usePoll({
    what: 'Control Center status',
    intervalMs: POLL_INTERVAL_MS,
    deadlineMs: POLL_ROUND_DEADLINE_MS,
    whileRunning: 'overlap',
    immediate: true,
    run: pollOnce,
    // A status that does not come is shown as no change, never as an error.
    onError: () => undefined,
  });

  const scanNetworks = useCallback(async () => {
    if (scanningNetworks.current) return;
    scanningNetworks.current = true;
    setNetworkScan(true);
    const answer = succeeded(await deviceCall('LIST_WIFI_NETWORKS', { rescan: true }));
    scanningNetworks.current = false;
    if (!open.current) return;
    setNetworkScan(false);
    if (answer) setNetworks(readNetworks(answer));
  }, []);

  const scanDevices = useCallback(async () => {
    if (scanningDevices.current) return;
    scanningDevices.current = true;
    setDeviceScan(true);
    setDevices([]);
    const answer = succeeded(await deviceCall('SCAN_BLUETOOTH', { timeout: 5 }));
    scanningDevices.current = false;
    if (!open.current) return;
    setDeviceScan(false);
    if (answer) setDevices(readDevices(answer));
  }, []);

  const flipWifi = async (next: boolean) => {
    setWifiOn(next);
    setWifiNotice(null);
    hold.current = { desired: next, until: Date.now() + WIFI_HOLD_MS };
    setTransition(next ? 'Turning on…' : 'Turning off…');
    const answer = await deviceCall('TOGGLE_WIFI', { enable: next });
    if (!open.current) return;
    const record = isPlainObject(answer) ? answer : {};
    if (record.reverted === true) {
      hold.current = null;
      setTransition(null);
      setWifiOn(record.wifi_on === true);
      setWifiNotice(
        typeof record.message === 'string' && record.message !== ''
          ? record.message
          : SWITCHED_BACK,
      );
      return;
    }
    if (next) {
      setWifiExpanded(true);
      setBluetoothExpanded(false);
      void scanNetworks();
    } else {
      setNetworks([]);
    }
    void pollOnce();
  };

  const flipBluetooth = (next: boolean) => {
    setBluetoothOn(next);
    void deviceCall('TOGGLE_BLUETOOTH', { state: next ? 'on' : 'off' });
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      void pollOnce();
    }, BLUETOOTH_RECHECK_MS);
    timers.current.add(timer);
  };

  const expandWifi = () => {
    setWifiExpanded(!wifiExpanded);
    setBluetoothExpanded(false);
    if (!wifiExpanded) void scanNetworks();
  };

  const expandBluetooth = () => {
    setBluetoothExpanded(!bluetoothExpanded);
    setWifiExpanded(false);
    if (!bluetoothExpanded) void scanDevices();
  };

  const join = async (ssid: string, typed: string) => {
    joinRunning.current = true;
    setJoining(true);
    setJoinError(null);
    const answer = await deviceCall(
      'CONNECT_WIFI',
      typed === '' ? { ssid } : { ssid, password: typed },
    );
    joinRunning.current = false;
    if (!open.current) return;
    setJoining(false);
    if (succeeded(answer)) {
      setTarget(null);
      setPassword('');
      void pollOnce();
      void scanNetworks();
    } else {
      setJoinError(failureMessage(answer));
    }
  };

  const pick = (network: WifiNetwork) => {
    const ssid = network.ssid ?? '';
    if (ssid === '' || network.active || joinRunning.current) return;
    setPassword('');
    setJoinError(null);
    setTarget({ ssid, secure: network.secure });
    if (!network.secure) void join(ssid, '');
  };

  const setVolumeLevel = useMemo(
    () => latestLevelSender((level) => deviceCall('SET_VOLUME', { level })),
    [],
  );
  const setBrightnessLevel = useMemo(
    () => latestLevelSender((level) => deviceCall('SET_BRIGHTNESS', { level })),
    [],
  );

  const showForm = (target?.secure ?? false) || joining || joinError !== null;

  return (
    <div
      data-testid="control-center"
      className="absolute top-[60px] right-6 flex max-h-[600px] w-[380px] flex-col overflow-y-auto rounded-xl bg-white/70 p-6 shadow-[0_10px_40px_rgba(0,0,0,0.15)] backdrop-blur-[25px]"
    >
      <PanelHeader title="Control Center" onClose={onClose} />
      <div className="mt-4">
        <ControlTile
          icon={<Wifi size={20} />}
          label="Wi-Fi"
          status={transition ?? wifiStatus}
          active={wifiOn}
          expanded={wifiExpanded}
          onToggle={(next) => void flipWifi(next)}
          onExpand={expandWifi}
        >
          <WifiNetworkList
            enabled={wifiOn}
            transition={transition}
            scanning={networkScan}
            networks={networks}
            connectingTo={joining ? (target?.ssid ?? null) : null}
            onSelect={pick}
          />
          {wifiNotice && (
            <div data-testid="wifi-notice" className="px-4 pb-3 text-xs text-[#EF4444]">
              {wifiNotice}
            </div>
          )}
          {showForm && (
            <JoinForm
              target={target}
              password={password}
              joining={joining}
              error={joinError}
              onPassword={setPassword}
              onJoin={() => {
                if (target && password !== '' && !joinRunning.current)
                  void join(target.ssid, password);
              }}
              onCancel={() => {
                setTarget(null);
              }}
            />
          )}
        </ControlTile>
      </div>
      <div className="mt-3">
        <ControlTile
          icon={<Bluetooth size={20} />}
          label="Bluetooth"
          status="On"
          active={bluetoothOn}
          expanded={bluetoothExpanded}
          onToggle={flipBluetooth}
          onExpand={expandBluetooth}
        >
          <BluetoothDeviceList scanning={deviceScan} devices={devices} />
        </ControlTile>
      </div>
      <hr className="mt-8 mb-6 w-full border-0 border-t border-black/10" />
      <LevelSlider
        icon={
          muted ? (
            <VolumeX size={20} data-testid="icon-volume-x" />
          ) : (
            <Volume2 size={20} data-testid="icon-volume-2" />
          )
        }
        label="Volume"
        value={volume}
        onChange={(level) => {
          setVolume(level);
          setVolumeLevel(Math.round(level));
        }}
      />
      <div className="mt-5">
        <LevelSlider
          icon={<SunMedium size={20} data-testid="icon-sun-medium" />}
          label="Display"
          value={brightness}
          onChange={(level) => {
            setBrightness(level);
            setBrightnessLevel(Math.round(level));
          }}
        />
      </div>
    </div>
  );
}

/** The join error of a failed join: the command's message, else a generic one. */
function failureMessage(answer: unknown): string {
  const message = isPlainObject(answer) ? answer.message : undefined;
  return typeof message === 'string' && message !== '' ? message : 'Connection failed';
}
