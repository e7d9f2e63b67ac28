import { brandOf } from './connector-brands';

export interface ConnectorLogoProps {
  id: string;
  name: string | undefined;
  /** The tile's side in px. */
  size: number;
}

/** A connector's logo tile: its brand mark at 52 % of the tile, else its first letter at 42 %. */
export function ConnectorLogo({ id, name, size }: ConnectorLogoProps) {
  const brand = brandOf(id);
  const letter = name ? name.charAt(0).toUpperCase() : '?';
  return (
    <span
      data-logo={brand ? 'mark' : 'letter'}
      className="flex shrink-0 items-center justify-center rounded-md border border-black/10 bg-white font-bold text-ink"
      style={{ width: size, height: size, fontSize: Math.round(size * 0.42) }}
    >
      {brand ? (
        <brand.mark size={Math.round(size * 0.52)} color={brand.color} aria-hidden="true" />
      ) : (
        letter
      )}
    </span>
  );
}
