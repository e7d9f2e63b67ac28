import { isPlainObject } from '../../../../lib/plain-object';
import {
  draftSchedule,
  scheduleFields,
  scheduleText,
  stepBudget,
  type ScheduleKind,
} from './agent-schedule';
import { approvalToolPattern, type AgentTemplate } from './agent-templates';
import { textsOf, type SpecializedAgent } from './specialized-agent';
import type { ToolProvider } from './tool-providers';

/** What the editor's fields hold. */
export interface AgentForm {
  name: string;
  prompt: string;
  kind: ScheduleKind;
  dailyTime: string;
  customMinutes: string;
  allowed: readonly string[];
  approval: readonly string[];
  steps: string;
  planning: boolean;
  /** The user was warned that no tool is selected: the next save goes ahead. */
  noToolsConfirmed: boolean;
}

/** The fields for `agent`, or a new agent's defaults. */
export function initialForm(agent: SpecializedAgent | null): AgentForm {
  return {
    name: agent?.name ?? '',
    prompt: agent?.prompt ?? '',
    ...scheduleFields(agent?.schedule ?? ''),
    allowed: agent?.allowed_tools ?? [],
    approval: agent?.approval_tools ?? [],
    steps: agent?.max_iterations === undefined ? '30' : String(agent.max_iterations),
    planning: agent?.planning ?? true,
    noToolsConfirmed: false,
  };
}

const unique = (names: readonly string[]) => [...new Set(names)];
const needingApproval = (names: readonly string[]) =>
  names.filter((name) => approvalToolPattern.test(name));

/** The selection replaced: any change of it asks again about saving without tools. */
export function withAllowed(form: AgentForm, allowed: readonly string[]): AgentForm {
  return { ...form, allowed, noToolsConfirmed: false };
}

/** One tool switched on (appended) or off. */
export function toggleTool(form: AgentForm, tool: string): AgentForm {
  return withAllowed(
    form,
    form.allowed.includes(tool) ? form.allowed.filter((t) => t !== tool) : [...form.allowed, tool],
  );
}

/** "Toggle All" over the `visible` tools of one provider: all off when all are on, else the missing on. */
export function toggleAll(form: AgentForm, visible: readonly string[]): AgentForm {
  const allOn = visible.every((tool) => form.allowed.includes(tool));
  return withAllowed(
    form,
    allOn
      ? form.allowed.filter((tool) => !visible.includes(tool))
      : [...form.allowed, ...visible.filter((tool) => !form.allowed.includes(tool))],
  );
}

/** A chip's click: the tool is locked (asks first) or unlocked. */
export function toggleApproval(form: AgentForm, tool: string): AgentForm {
  return {
    ...form,
    approval: form.approval.includes(tool)
      ? form.approval.filter((t) => t !== tool)
      : [...form.approval, tool],
  };
}

/**
 * A template chosen: its name, instructions and schedule, and every tool of
 * the providers whose name contains one of its patterns, the outward ones locked.
 */
export function applyTemplate(
  form: AgentForm,
  template: AgentTemplate,
  providers: readonly ToolProvider[],
): AgentForm {
  const tools = unique(
    providers.flatMap((provider) =>
      provider.toolDetails
        .map((detail) => detail.name)
        .filter((name) => {
          const lower = name.toLowerCase();
          return template.toolPatterns.some((pattern) => lower.includes(pattern));
        }),
    ),
  );
  return {
    ...form,
    name: template.title,
    prompt: template.prompt,
    allowed: tools,
    approval: needingApproval(tools),
    kind: template.schedule,
    dailyTime: template.dailyTime ?? form.dailyTime,
    noToolsConfirmed: false,
  };
}

/** An AI draft applied: a `draft` that is no object, and members of the wrong type, count as absent. */
export function applyDraft(form: AgentForm, draft: unknown): AgentForm {
  const given = isPlainObject(draft) ? draft : {};
  const tools = textsOf(given.suggested_tools);
  return draftSchedule(
    {
      ...form,
      name: typeof given.name === 'string' ? given.name : '',
      prompt: typeof given.prompt === 'string' ? given.prompt : '',
      allowed: tools,
      approval: needingApproval(tools),
      noToolsConfirmed: false,
    },
    given.schedule,
  );
}

/** The body of a save, members in the order the agent reads them. */
export interface AgentBody {
  name: string;
  prompt: string;
  allowed_tools: readonly string[];
  approval_tools: readonly string[];
  schedule: string;
  icon: 'Bot';
  max_iterations: number;
  planning: boolean;
}

export const MISSING_FIELDS_ERROR = 'Give the agent a name and describe what it should do.';
export const NO_TOOLS_WARNING =
  "This agent has no tools selected, so it can only chat — it won't be able to check email, browse, or touch files. Click again to create it anyway, or pick tools below.";

/**
 * What a save press does: stop with an error, stop to warn once about saving
 * without tools (`form` is the confirmed form to keep), or send `body`.
 */
export function prepareSave(
  form: AgentForm,
): { error: string; form?: AgentForm } | { body: AgentBody } {
  if (form.name.trim() === '' || form.prompt.trim() === '') return { error: MISSING_FIELDS_ERROR };
  const schedule = scheduleText(form.kind, form.dailyTime, form.customMinutes);
  if ('error' in schedule) return { error: schedule.error };
  if (form.allowed.length === 0 && !form.noToolsConfirmed) {
    return { error: NO_TOOLS_WARNING, form: { ...form, noToolsConfirmed: true } };
  }
  return {
    body: {
      name: form.name,
      prompt: form.prompt,
      allowed_tools: form.allowed,
      approval_tools: form.approval.filter((tool) => form.allowed.includes(tool)),
      schedule: schedule.schedule,
      icon: 'Bot',
      max_iterations: stepBudget(form.steps),
      planning: form.planning,
    },
  };
}
