import type { ReactNode } from 'react';
import { CloseButton } from './CloseButton';

export interface PanelHeaderProps {
  title: string;
  /** A small icon before the title. */
  icon?: ReactNode;
  subtitle?: string;
  /** Buttons between the title and the close button. */
  actions?: ReactNode;
  /** Draws the round close button when given. */
  onClose?: () => void;
}

/** The title row of a panel: icon, title and subtitle on the left; actions and close on the right. */
export function PanelHeader({ title, icon, subtitle, actions, onClose }: PanelHeaderProps) {
  return (
    <header className="flex items-center gap-3">
      {icon}
      <div className="flex min-w-0 flex-1 flex-col">
        <h2 className="m-0 truncate text-lg font-bold text-ink">{title}</h2>
        {subtitle && <span className="truncate text-xs text-black/50">{subtitle}</span>}
      </div>
      {actions}
      {onClose && <CloseButton onClose={onClose} />}
    </header>
  );
}
