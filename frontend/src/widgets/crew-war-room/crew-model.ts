import { isPlainObject } from '../../lib/plain-object';

/** One expert of a crew. Events name an expert by `name`. */
export interface CrewMember {
  name: string;
  role: string;
  /** An emoji. */
  icon: string;
  goal?: string;
  /** The agent took an existing persona rather than making one up. */
  existing?: boolean;
}

export const PHASES = ['brainstorm', 'plan', 'execute', 'validate', 'synthesis'] as const;

export const DEFAULT_ICON = '🤖';

/** Used when the agent cannot be asked for a crew, so the user still has one to edit. */
export const FALLBACK_CREW: readonly CrewMember[] = Object.freeze([
  { name: 'specialist', role: 'Specialist', icon: '🧠', goal: '' },
  { name: 'validator', role: 'Validator', icon: '✅', goal: '' },
]);

/**
 * More experts than anyone could follow in one room; an agent that proposes
 * more gets the first ones, and the page stays small.
 */
export const CREW_LIMIT = 50;

function memberOf(value: unknown): CrewMember | null {
  if (!isPlainObject(value) || typeof value.name !== 'string' || value.name === '') {
    return null;
  }
  const member: CrewMember = {
    name: value.name,
    role: typeof value.role === 'string' ? value.role : value.name,
    icon: typeof value.icon === 'string' && value.icon !== '' ? value.icon : DEFAULT_ICON,
  };
  if (typeof value.goal === 'string') member.goal = value.goal;
  if (value.existing === true) member.existing = true;
  return member;
}

/**
 * The crew of an assemble reply: `crew` when it is a list (else none), less
 * the members without a text `name`, at most `CREW_LIMIT` of them.
 */
export function crewFromReply(reply: unknown): CrewMember[] {
  const list = isPlainObject(reply) ? reply.crew : undefined;
  if (!Array.isArray(list)) return [];
  const crew: CrewMember[] = [];
  for (const value of list) {
    const member = memberOf(value);
    if (member) crew.push(member);
    if (crew.length === CREW_LIMIT) break;
  }
  return crew;
}

/**
 * The smallest "expert_N" (N from 1) that no member holds: counting the crew
 * would repeat a name after a removal, and two members of one name would share
 * every status and event meant for one of them.
 */
export function nextExpertName(crew: readonly CrewMember[]): string {
  const taken = new Set(crew.map((member) => member.name));
  let n = 1;
  while (taken.has(`expert_${n}`)) n += 1;
  return `expert_${n}`;
}

export function newExpert(crew: readonly CrewMember[]): CrewMember {
  return { name: nextExpertName(crew), role: 'New Expert', icon: DEFAULT_ICON, goal: '' };
}

/** A session id of a run reply: a non-empty text, else none. */
export function sessionIdFromReply(reply: unknown): string | null {
  const id = isPlainObject(reply) ? reply.session_id : undefined;
  return typeof id === 'string' && id !== '' ? id : null;
}
