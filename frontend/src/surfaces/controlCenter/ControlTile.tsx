import { ChevronDown, ChevronUp } from 'lucide-react';
import type { ReactNode } from 'react';
import { ToggleSwitch } from '../../ui/ToggleSwitch';

export interface ControlTileProps {
  icon: ReactNode;
  label: string;
  status: string;
  active: boolean;
  expanded: boolean;
  onToggle: (value: boolean) => void;
  onExpand: () => void;
  children?: ReactNode;
}

/** An expandable tile: a header that expands it, a switch that does not, and its body. */
export function ControlTile({
  icon,
  label,
  status,
  active,
  expanded,
  onToggle,
  onExpand,
  children,
}: ControlTileProps) {
  return (
    <section
      data-testid={`tile-${label}`}
      data-active={active ? 'true' : 'false'}
      className={`overflow-hidden rounded-lg transition-colors ${
        active
          ? 'bg-[#2196F3] text-white shadow-[0_4px_14px_rgba(33,150,243,0.35)]'
          : 'bg-white/60 text-ink'
      }`}
    >
      <div
        role="button"
        tabIndex={0}
        data-testid={`tile-header-${label}`}
        aria-expanded={expanded}
        onClick={onExpand}
        onKeyDown={(event) => {
          if (
            event.target === event.currentTarget &&
            (event.key === 'Enter' || event.key === ' ')
          ) {
            event.preventDefault();
            onExpand();
          }
        }}
        className="flex cursor-pointer items-center gap-3 p-3"
      >
        <span
          className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-full ${
            active ? 'bg-white/25' : 'bg-black/5'
          }`}
        >
          {icon}
        </span>
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="text-sm font-bold">{label}</span>
          <span data-testid={`status-${label}`} className="truncate text-xs opacity-80">
            {active ? status : 'Off'}
          </span>
        </div>
        <ToggleSwitch value={active} onChange={onToggle} label={label} />
        {expanded ? (
          <ChevronUp size={18} data-testid="chevron-up" />
        ) : (
          <ChevronDown size={18} data-testid="chevron-down" />
        )}
      </div>
      {expanded && <div className="bg-white text-ink">{children}</div>}
    </section>
  );
}
