import { CLOSING_STEP, COMPLETE_KEY, NAME_KEY, STEPS, URL_KEY, type StepField } from './steps';

/** What the user entered, by settings key. */
export type WizardValues = Readonly<Record<string, string>>;

/** A choice of `field`: its value, and its endpoint under `LLM_URL` (or none). */
export function choose(values: WizardValues, field: StepField, value: string): WizardValues {
  const next: Record<string, string> = { ...values, [field.key]: value };
  const endpoint = field.options?.find((o) => o.value === value)?.endpoint;
  if (endpoint !== undefined) next[URL_KEY] = endpoint;
  return next;
}

/** Moving on is allowed on the closing page, on optional steps, and once a name is given. */
export function canMoveOn(step: number, values: WizardValues): boolean {
  const page = STEPS[step];
  return page === undefined || page.optional || (values[NAME_KEY] ?? '').trim() !== '';
}

/** Before leaving a step, every untouched selection takes its first option, as shown. */
export function settleSelections(step: number, values: WizardValues): WizardValues {
  let next = values;
  for (const field of STEPS[step]?.fields ?? []) {
    const first = field.options?.[0];
    if (first && next[field.key] === undefined) next = choose(next, field, first.value);
  }
  return next;
}

/**
 * "Skip" drops what the step holds. A selection's endpoint goes with it, so a
 * provider the user skipped is not saved by the back door of `LLM_URL`.
 */
export function skipStep(step: number, values: WizardValues): WizardValues {
  const fields = STEPS[step]?.fields ?? [];
  const dropped = new Set(fields.map((f) => f.key));
  if (fields.some((f) => f.options)) dropped.add(URL_KEY);
  return Object.fromEntries(Object.entries(values).filter(([key]) => !dropped.has(key)));
}

/** What is sent: the completion mark and every value that is not blank, trimmed. */
export function buildSettings(values: WizardValues): Record<string, string> {
  const settings: Record<string, string> = {};
  for (const [key, value] of Object.entries(values)) {
    const trimmed = value.trim();
    if (trimmed !== '') settings[key] = trimmed;
  }
  settings[COMPLETE_KEY] = 'true';
  return settings;
}

/** Where the wizard stands: the page (6 is the closing page) and what was entered. */
export interface WizardPosition {
  step: number;
  values: WizardValues;
}

/** "Continue" or Enter: untouched selections settle, then the next page; no-op where not allowed. */
export function moveOn({ step, values }: WizardPosition): WizardPosition {
  if (step >= CLOSING_STEP || !canMoveOn(step, values)) return { step, values };
  return { step: step + 1, values: settleSelections(step, values) };
}

/** "Skip" (optional steps only): the step's values go, then the next page. */
export function skip({ step, values }: WizardPosition): WizardPosition {
  if (!STEPS[step]?.optional) return { step, values };
  return { step: step + 1, values: skipStep(step, values) };
}

/** "Back": the previous page, every value kept. */
export function back({ step, values }: WizardPosition): WizardPosition {
  return { step: Math.max(0, step - 1), values };
}
