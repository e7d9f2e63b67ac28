/** The bar's elements, left to right. */
export const BAR_ELEMENTS = [
  'brand',
  'applications',
  'input',
  'spinner',
  'mic',
  'speaker',
  'send',
  'askTarni',
  'clear',
  'plugins',
  'projectLens',
  'terminal',
  'notifications',
  'controlCenter',
  'clock',
] as const;

export type BarElement = (typeof BAR_ELEMENTS)[number];

export interface BarMode {
  expanded: boolean;
  loading: boolean;
  linux: boolean;
}

const SHOWN: Readonly<Record<BarElement, (m: BarMode) => boolean>> = {
  brand: (m) => !m.expanded,
  applications: (m) => !m.expanded,
  input: () => true,
  spinner: (m) => m.loading,
  mic: (m) => !m.loading,
  speaker: (m) => !m.loading,
  send: (m) => !m.loading,
  askTarni: (m) => !m.loading,
  clear: (m) => !m.loading && !m.expanded,
  plugins: (m) => !m.loading && !m.expanded,
  projectLens: (m) => !m.loading && !m.expanded,
  terminal: (m) => !m.loading && !m.expanded,
  notifications: (m) => !m.loading && !m.expanded,
  controlCenter: (m) => !m.loading && !m.expanded && m.linux,
  clock: (m) => !m.loading && !m.expanded,
};

/** The elements shown in `mode`, left to right. */
export function shownElements(mode: BarMode): BarElement[] {
  return BAR_ELEMENTS.filter((element) => SHOWN[element](mode));
}
