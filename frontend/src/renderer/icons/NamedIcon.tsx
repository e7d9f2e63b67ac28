import { Circle } from 'lucide-react';
import { lookupIcon } from './lookup';

export interface NamedIconProps {
  name: unknown;
  /** In px. */
  size?: number;
  /** The stroke colour. */
  color?: string;
}

/** The icon a name selects; an unknown name draws a small filled dot instead. */
export function NamedIcon({ name, size = 16, color = 'currentColor' }: NamedIconProps) {
  const found = lookupIcon(name);
  if (found) {
    const Icon = found.icon;
    return <Icon data-icon={found.lucideName} size={size} color={color} aria-hidden="true" />;
  }
  return (
    <Circle
      data-icon="fallback-dot"
      size={Math.max(6, Math.round(size * 0.45))}
      color={color}
      fill={color}
      aria-hidden="true"
    />
  );
}
