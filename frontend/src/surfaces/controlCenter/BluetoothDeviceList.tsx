import type { BluetoothDevice } from './answers';

export interface BluetoothDeviceListProps {
  scanning: boolean;
  devices: readonly BluetoothDevice[];
}

/** The devices of the last scan; rows offer nothing to click. */
export function BluetoothDeviceList({ scanning, devices }: BluetoothDeviceListProps) {
  if (scanning) return <div className="p-4 text-center text-sm text-[#2196F3]">Scanning…</div>;
  if (devices.length === 0)
    return <div className="p-4 text-sm text-black/55">No devices found</div>;
  return (
    <ul
      data-testid="bluetooth-devices"
      className="m-0 h-[200px] list-none overflow-y-auto bg-black/[0.03] p-0"
    >
      {devices.map((device, index) => (
        // A scan may list one address twice or none at all: the place is the key.
        <li key={index} data-testid="bluetooth-device" className="px-4 py-2.5">
          <div className="text-sm text-ink">{device.name ?? 'Unknown Device'}</div>
          <div className="text-[10px] text-black/50">{device.mac ?? ''}</div>
        </li>
      ))}
    </ul>
  );
}
