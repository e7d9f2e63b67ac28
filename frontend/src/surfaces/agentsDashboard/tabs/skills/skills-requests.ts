import { agentPath } from '../../../../lib/agent-path';
import { isPlainObject } from '../../../../lib/plain-object';
import { agentRequest, listOf, replyObject, TASK_REQUEST_LIMIT_MS } from '../../agents-api';

export interface SkillSummary {
  name: string;
  preview: string;
}

/** The `skills` of the list reply; skills without a text name cannot be addressed and are left out. */
export function readSkills(body: Record<string, unknown>): SkillSummary[] {
  return listOf(body.skills).flatMap((skill) =>
    isPlainObject(skill) && typeof skill.name === 'string' && skill.name !== ''
      ? [{ name: skill.name, preview: typeof skill.preview === 'string' ? skill.preview : '' }]
      : [],
  );
}

/** GET the skills. Rejects when the request fails or is refused. */
export async function loadSkills(): Promise<SkillSummary[]> {
  const response = await agentRequest('the skills', '/api/skills', {}, TASK_REQUEST_LIMIT_MS);
  if (!response.ok) throw new Error(`GET /api/skills answered ${String(response.status)}`);
  return readSkills(await replyObject(response));
}

/** POST a skill; resolves with whether the agent kept it. */
export async function addSkill(name: string, content: string): Promise<boolean> {
  const response = await agentRequest(
    'saving the skill',
    '/api/skills',
    { method: 'POST', body: { name, content } },
    TASK_REQUEST_LIMIT_MS,
  );
  return response.ok;
}

/** DELETE a skill by its name, which stays one path segment whatever it holds. */
export async function deleteSkill(name: string): Promise<void> {
  const response = await agentRequest(
    'deleting the skill',
    agentPath('/api/skills', name),
    { method: 'DELETE' },
    TASK_REQUEST_LIMIT_MS,
  );
  if (!response.ok) throw new Error(`deleting ${name} answered ${String(response.status)}`);
}
