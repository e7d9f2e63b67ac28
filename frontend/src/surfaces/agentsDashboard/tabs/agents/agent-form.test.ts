import { describe, expect, it } from 'vitest';
import {
  applyDraft,
  applyTemplate,
  initialForm,
  NO_TOOLS_WARNING,
  prepareSave,
  toggleAll,
  toggleApproval,
  toggleTool,
  type AgentForm,
} from './agent-form';
import { CUSTOM_INTERVAL_ERROR, scheduleFields, scheduleLabel } from './agent-schedule';
import { agentTemplates } from './agent-templates';
import { readAgents } from './specialized-agent';
import { toolProviders } from './tool-providers';

const filled = (changes: Partial<AgentForm> = {}): AgentForm => ({
  ...initialForm(null),
  name: 'Digest',
  prompt: 'Read mail',
  allowed: ['read_inbox'],
  ...changes,
});
const bodyOf = (form: AgentForm) => {
  const result = prepareSave(form);
  if (!('body' in result)) throw new Error(`no body: ${result.error}`);
  return result.body;
};

describe('schedules', () => {
  it.each([
    ['hourly', 'Hourly'],
    ['daily:07:15', 'Daily at 07:15'],
    ['custom:45', 'Every 45m'],
    ['90', 'Every 90m'],
    ['', 'Manual trigger only'],
  ])('%j reads %j on the card', (schedule, label) => {
    expect(scheduleLabel(schedule)).toBe(label);
  });

  it.each([
    ['', { kind: 'manual', dailyTime: '09:00', customMinutes: '60' }],
    ['hourly', { kind: 'hourly', dailyTime: '09:00', customMinutes: '60' }],
    ['daily:07:15', { kind: 'daily', dailyTime: '07:15', customMinutes: '60' }],
    ['custom:45', { kind: 'custom', dailyTime: '09:00', customMinutes: '45' }],
    // A bare number keeps its minutes, so saving unchanged keeps the interval.
    ['90', { kind: 'custom', dailyTime: '09:00', customMinutes: '90' }],
    ['weekly', { kind: 'custom', dailyTime: '09:00', customMinutes: '60' }],
  ])('%j opens in the editor as %j', (schedule, fields) => {
    expect(scheduleFields(schedule)).toEqual(fields);
  });

  it.each(['0', '-3', 'abc', ''])('custom minutes %j stop the save', (minutes) => {
    expect(prepareSave(filled({ kind: 'custom', customMinutes: minutes }))).toEqual({
      error: CUSTOM_INTERVAL_ERROR,
    });
  });

  it('saves 2.5 minutes as custom:2, and the other kinds as their texts', () => {
    expect(bodyOf(filled({ kind: 'custom', customMinutes: '2.5' })).schedule).toBe('custom:2');
    expect(bodyOf(filled({ kind: 'daily', dailyTime: '06:45' })).schedule).toBe('daily:06:45');
    expect(bodyOf(filled({ kind: 'hourly' })).schedule).toBe('hourly');
    expect(bodyOf(filled({ kind: 'manual' })).schedule).toBe('');
  });
});

describe('saving', () => {
  it.each([
    ['0', 30],
    ['', 30],
    ['250', 100],
    ['-4', 1],
    ['12', 12],
  ])('a step budget of %j saves %i', (steps, saved) => {
    expect(bodyOf(filled({ steps })).max_iterations).toBe(saved);
  });

  it('needs a name and instructions that are more than blanks, and sends them as typed', () => {
    expect(prepareSave(filled({ name: '  ' }))).toEqual({
      error: 'Give the agent a name and describe what it should do.',
    });
    expect(prepareSave(filled({ prompt: '\n' }))).toHaveProperty('error');
    const body = bodyOf(filled({ name: ' Digest ', prompt: 'Read mail ' }));
    expect(Object.keys(body)).toEqual([
      'name',
      'prompt',
      'allowed_tools',
      'approval_tools',
      'schedule',
      'icon',
      'max_iterations',
      'planning',
    ]);
    expect(body).toMatchObject({ name: ' Digest ', prompt: 'Read mail ', icon: 'Bot' });
  });

  it('leaves out an approval tool that is no longer allowed', () => {
    let form = filled({ allowed: ['SEND_EMAIL', 'read_inbox'], approval: ['SEND_EMAIL'] });
    form = toggleApproval(form, 'read_inbox');
    form = toggleTool(form, 'SEND_EMAIL');
    expect(bodyOf(form)).toMatchObject({
      allowed_tools: ['read_inbox'],
      approval_tools: ['read_inbox'],
    });
  });

  it('warns once about no tools; a selection change in between warns again', () => {
    const first = prepareSave(filled({ allowed: [] }));
    expect(first).toMatchObject({ error: NO_TOOLS_WARNING });
    const confirmed = 'form' in first ? first.form : undefined;
    if (!confirmed) throw new Error('no confirmed form');
    expect(bodyOf(confirmed).allowed_tools).toEqual([]);

    const changed = toggleTool(toggleTool(confirmed, 'web_search'), 'web_search');
    expect(prepareSave(changed)).toMatchObject({ error: NO_TOOLS_WARNING });
  });

  it('Toggle All adds the missing visible tools in order, or removes them all', () => {
    let form = filled({ allowed: ['b'] });
    form = toggleAll(form, ['a', 'b', 'c']);
    expect(form.allowed).toEqual(['b', 'a', 'c']);
    form = toggleAll(form, ['a', 'c']);
    expect(form.allowed).toEqual(['b']);
  });
});

const providers = (records: unknown[]) => toolProviders(records as Record<string, unknown>[]);

describe('templates and drafts', () => {
  const news = agentTemplates.find((t) => t.title === 'News Watcher');
  if (!news) throw new Error('no News Watcher');

  it('"News Watcher" picks the search and fetch tools, none locked, daily at 09:00', () => {
    const offered = providers([
      { name: 'web', tools: ['web_search', 'POST_STATUS'] },
      { name: 'net', type: 'external', tools: ['fetch_url', 'web_search'] },
    ]);
    const form = applyTemplate(filled({ kind: 'hourly', dailyTime: '07:00' }), news, offered);
    expect(form).toMatchObject({
      name: 'News Watcher',
      allowed: ['web_search', 'fetch_url'],
      approval: [],
      kind: 'daily',
      dailyTime: '09:00',
    });
    expect(form.prompt).toMatch(/^You are a news analyst\./);
  });

  it("locks what a template picks that acts in the user's name", () => {
    const digest = agentTemplates[0];
    if (!digest) throw new Error('no template');
    const form = applyTemplate(
      filled(),
      digest,
      providers([{ name: 'mail', tools: ['read_email', 'SEND_EMAIL', 'weather'] }]),
    );
    expect(form).toMatchObject({
      allowed: ['read_email', 'SEND_EMAIL'],
      approval: ['SEND_EMAIL'],
      dailyTime: '08:30',
    });
  });

  it('a draft fills the fields and locks SEND_EMAIL', () => {
    const form = applyDraft(filled({ noToolsConfirmed: true }), {
      name: 'Mailer',
      prompt: 'Answer mail',
      suggested_tools: ['SEND_EMAIL', 'read_inbox', 7],
      schedule: 'daily:06:00',
    });
    expect(form).toMatchObject({
      name: 'Mailer',
      prompt: 'Answer mail',
      allowed: ['SEND_EMAIL', 'read_inbox'],
      approval: ['SEND_EMAIL'],
      kind: 'daily',
      dailyTime: '06:00',
      noToolsConfirmed: false,
    });
  });

  it.each([
    [undefined, 'manual'],
    ['hourly', 'hourly'],
    ['custom:15', 'custom'],
    ['every full moon', 'hourly'],
    [12, 'manual'],
  ])('a draft schedule of %j gives %s', (schedule, kind) => {
    expect(applyDraft(filled({ kind: 'hourly' }), { schedule }).kind).toBe(kind);
  });

  it('a draft of the wrong type counts as empty', () => {
    expect(applyDraft(filled(), 'not an object')).toMatchObject({
      name: '',
      prompt: '',
      allowed: [],
      kind: 'manual',
    });
  });

  it('bad records give no provider and bad agents are skipped', () => {
    expect(
      providers([
        { name: 3, tools: ['x'] },
        { name: 'empty', tools: [] },
        { name: 'odd', tools: [1, null] },
        { name: 'caps', capabilities: ['ocr'], tool_details: [{ name: 'ocr' }, 'junk'] },
      ]),
    ).toEqual([
      {
        name: 'caps',
        kind: 'Plugin',
        tools: ['ocr'],
        toolDetails: [{ name: 'ocr', description: '' }],
      },
    ]);
    expect(readAgents({ length: 1 })).toEqual([]);
    expect(readAgents([{ id: 5 }, null, { id: 'a', name: 1, allowed_tools: 'x' }])).toEqual([
      {
        id: 'a',
        name: '',
        prompt: '',
        schedule: '',
        allowed_tools: [],
        approval_tools: [],
        max_iterations: undefined,
        planning: undefined,
      },
    ]);
  });
});
