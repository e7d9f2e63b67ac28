import { isPlainObject } from '../../../../lib/plain-object';

/** A specialized agent as the dashboard reads it from the agent. */
export interface SpecializedAgent {
  id: string;
  name: string;
  /** The agent's instructions. */
  prompt: string;
  /** Empty (on request only), "hourly", "daily:HH:MM" or "custom:{minutes}". */
  schedule: string;
  allowed_tools: readonly string[];
  /** Tools that pause a run for the user's approval. */
  approval_tools: readonly string[];
  /** The step budget of one run, when the agent has one. */
  max_iterations: number | undefined;
  planning: boolean | undefined;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** The texts of a list; anything else, and every member that is not a text, is left out. */
export const textsOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];

/** One record, or none when it is not an object or has no text `id` (it could not be addressed). */
export function readAgent(value: unknown): SpecializedAgent | null {
  if (!isPlainObject(value) || typeof value.id !== 'string' || value.id === '') return null;
  const steps = value.max_iterations;
  return {
    id: value.id,
    name: text(value.name),
    prompt: text(value.prompt),
    schedule: text(value.schedule),
    allowed_tools: textsOf(value.allowed_tools),
    approval_tools: textsOf(value.approval_tools),
    max_iterations: typeof steps === 'number' && Number.isFinite(steps) ? steps : undefined,
    planning: typeof value.planning === 'boolean' ? value.planning : undefined,
  };
}

/** The agents of a list reply in the order received; `agents` that is no list reads as empty. */
export function readAgents(agents: unknown): SpecializedAgent[] {
  if (!Array.isArray(agents)) return [];
  return agents.map(readAgent).filter((agent): agent is SpecializedAgent => agent !== null);
}
