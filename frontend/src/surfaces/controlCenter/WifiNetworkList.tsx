import { Lock, Wifi } from 'lucide-react';
import type { WifiNetwork } from './answers';

export interface WifiNetworkListProps {
  enabled: boolean;
  transition: string | null;
  scanning: boolean;
  networks: readonly WifiNetwork[];
  connectingTo: string | null;
  onSelect: (network: WifiNetwork) => void;
}

const NOTE = 'p-4 text-center text-sm';

/** The networks in range, or the line that stands in for them. */
export function WifiNetworkList({
  enabled,
  transition,
  scanning,
  networks,
  connectingTo,
  onSelect,
}: WifiNetworkListProps) {
  if (transition) return <div className={`${NOTE} text-[#2196F3]`}>{transition}</div>;
  if (!enabled) return <div className={`${NOTE} text-black/55`}>Wi-Fi is off</div>;
  if (scanning && networks.length === 0)
    return <div className={`${NOTE} text-[#2196F3]`}>Scanning…</div>;
  return (
    <ul data-testid="wifi-networks" className="m-0 h-[200px] list-none overflow-y-auto p-0">
      {networks.map((network, index) => {
        const joining = network.ssid !== undefined && network.ssid === connectingTo;
        return (
          <li
            // Names repeat (one per access point) and may be missing: the place is the key.
            key={index}
            data-testid="wifi-network"
            onClick={() => {
              onSelect(network);
            }}
            className={`flex items-center gap-2 px-4 py-2.5 text-sm ${
              network.active ? 'cursor-default' : 'cursor-pointer hover:bg-black/5'
            }`}
          >
            <span
              className={`min-w-0 flex-1 truncate ${
                network.active ? 'font-bold text-[#2196F3]' : joining ? 'text-[#2196F3]' : ''
              }`}
            >
              {network.ssid ?? 'Unknown'}
              {joining && <small className="ml-1.5 text-[11px]">connecting…</small>}
            </span>
            {network.secure && <Lock size={14} data-testid="secured" className="text-black/50" />}
            <Wifi size={16} className="text-black/50" />
          </li>
        );
      })}
    </ul>
  );
}
