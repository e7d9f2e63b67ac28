/** The bar's elements, left to right. */
export const BAR_ELEMENTS = [
  'brand',
  'applications',
  'input',
  'mic',
  'speaker',
  'spinner',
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

// While a question runs, the spinner takes only the send button's place: the dock stays
// usable, as it must while an agent that does not answer holds the question.
const SHOWN: Readonly<Record<BarElement, (m: BarMode) => boolean>> = {
  brand: (m) => !m.expanded,
  applications: (m) => !m.expanded,
  input: () => true,
  spinner: (m) => m.loading,
  mic: () => true,
  speaker: () => true,
  send: (m) => !m.loading,
  askTarni: () => true,
  clear: (m) => !m.expanded,
  plugins: (m) => !m.expanded,
  projectLens: (m) => !m.expanded,
  terminal: (m) => !m.expanded,
  notifications: (m) => !m.expanded,
  controlCenter: (m) => !m.expanded && m.linux,
  clock: (m) => !m.expanded,
};

/** The elements shown in `mode`, left to right. */
export function shownElements(mode: BarMode): BarElement[] {
  return BAR_ELEMENTS.filter((element) => SHOWN[element](mode));
}
