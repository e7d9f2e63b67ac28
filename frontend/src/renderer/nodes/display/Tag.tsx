import { NamedIcon } from '../../icons/NamedIcon';

const HEX6 = /^#[0-9a-fA-F]{6}$/;

/**
 * The colour at a share of its alpha: a #rrggbb text takes the alpha's two hex
 * digits; any other colour is mixed with transparent at the same share.
 */
export function tint(color: string, alphaHex: '33' | '66'): string {
  if (HEX6.test(color)) {
    return `${color}${alphaHex}`;
  }
  const percent = alphaHex === '33' ? 20 : 40;
  return `color-mix(in srgb, ${color} ${percent}%, transparent)`;
}

export interface TagProps {
  text: string;
  color: string;
  icon: unknown;
}

/** An inline pill in the colour, on a tint of it. */
export function Tag({ text, color, icon }: TagProps) {
  return (
    <span
      data-testid="tag"
      // An inline pill: never stretched across a column.
      className="inline-flex w-fit items-center gap-1 rounded-[4px] px-2 py-0.5 text-[12px] font-semibold"
      style={{ color, background: tint(color, '33'), border: `1px solid ${tint(color, '66')}` }}
    >
      {icon !== undefined && icon !== null && <NamedIcon name={icon} size={12} color={color} />}
      {text}
    </span>
  );
}
