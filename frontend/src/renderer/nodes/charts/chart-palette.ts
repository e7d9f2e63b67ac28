/** The colours given in turn to chart entries without a colour of their own (entry i: i mod 7). */
export const CHART_PALETTE = [
  '#007AFF',
  '#34C759',
  '#FF9500',
  '#FF2D55',
  '#AF52DE',
  '#5AC8FA',
  '#FFCC00',
] as const;

/** The palette's colour of entry `index`. */
export function paletteColor(index: number): string {
  return CHART_PALETTE[index % CHART_PALETTE.length] ?? CHART_PALETTE[0];
}
