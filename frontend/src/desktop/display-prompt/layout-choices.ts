import { isPlainObject } from '../../lib/plain-object';
import { readStored, writeStored } from '../../lib/stored-record';

/** What the user chose to do with a new output. */
export type LayoutChoice = 'right-of' | 'left-of' | 'mirror' | 'external-only';

/** The dialog's choices, in the order it shows them. */
export const LAYOUT_CHOICES: readonly { choice: LayoutChoice; label: string; wording: string }[] = [
  { choice: 'right-of', label: 'Extend to the right (recommended)', wording: 'extended right' },
  { choice: 'left-of', label: 'Extend to the left', wording: 'extended left' },
  { choice: 'mirror', label: 'Duplicate this screen', wording: 'duplicating' },
  { choice: 'external-only', label: 'External display only', wording: 'external only' },
];

export const wordingOf = (choice: LayoutChoice): string =>
  LAYOUT_CHOICES.find((entry) => entry.choice === choice)?.wording ?? choice;

const LAYOUTS_KEY = 'tarni.displayLayouts';

type Remembered = Record<string, unknown>;
const isRemembered = (value: unknown): value is Remembered => isPlainObject(value);

const isChoice = (value: unknown): value is LayoutChoice =>
  LAYOUT_CHOICES.some((entry) => entry.choice === value);

/** The choice remembered for `output`, if any; a stored value that is not an object reads as none. */
export function rememberedChoice(output: string): LayoutChoice | undefined {
  const stored = readStored(LAYOUTS_KEY, isRemembered) ?? {};
  const choice = Object.hasOwn(stored, output) ? stored[output] : undefined;
  return isChoice(choice) ? choice : undefined;
}

/** Remembers `choice` for `output`, keeping every other entry (a broken entry is replaced). */
export function rememberChoice(output: string, choice: LayoutChoice): void {
  const stored = readStored(LAYOUTS_KEY, isRemembered) ?? {};
  writeStored(LAYOUTS_KEY, { ...stored, [output]: choice });
}

/** The output names of a LIST_OUTPUTS reply, or null when the reply is not a usable one. */
export function outputNames(reply: Record<string, unknown> | null): string[] | null {
  if (!reply?.success) return null;
  const data = reply.data;
  const outputs = isPlainObject(data) ? data.outputs : undefined;
  if (!Array.isArray(outputs)) return [];
  return outputs.flatMap((output: unknown) =>
    isPlainObject(output) && typeof output.name === 'string' && output.name !== ''
      ? [output.name]
      : [],
  );
}

/** What a usable poll changes: the new known outputs and main output, and what to do. */
export interface PollStep {
  known: string[];
  main: string;
  /** An output left: close the second screen and switch the main output back on. */
  removed: boolean;
  /** The one new output to handle this poll, if any. */
  added: string | undefined;
}

/**
 * One poll's reckoning. Null for the first usable poll's baseline or a poll
 * with no names (nothing to do beyond `known`/`main` where given).
 */
export function reckon(known: string[] | null, main: string, names: string[]): PollStep | null {
  if (names.length === 0) return null;
  const first = names[0] ?? '';
  if (known === null) return { known: names, main: first, removed: false, added: undefined };
  const added = names.filter((name) => !known.includes(name));
  const removed = known.some((name) => !names.includes(name));
  const nextMain = main !== '' && names.includes(main) ? main : first;
  return {
    known: names,
    main: nextMain,
    removed,
    added: added.find((name) => name !== nextMain),
  };
}
