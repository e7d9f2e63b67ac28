import { describe, expect, it } from 'vitest';
import { runStatusLabels, statusLook } from './run-status';
import {
  planProgress,
  readSessions,
  readThread,
  shownMessages,
  withAttachedPaths,
  type TaskMessage,
} from './task-thread';

const turn = (role: string, content?: string, tools = false): TaskMessage => ({
  role,
  content,
  hasToolCalls: tools,
});

describe('run statuses', () => {
  it.each([
    ['running', 'Running', 'text-[#2563EB] bg-[#EFF6FF]'],
    ['completed', 'Completed', 'text-[#059669] bg-[#ECFDF5]'],
    ['failed', 'Failed', 'text-[#DC2626] bg-[#FEF2F2]'],
    ['cancelled', 'Cancelled', 'text-[#6B7280] bg-[#F3F4F6]'],
    ['max_iterations', 'Step budget hit', 'text-[#D97706] bg-[#FFFBEB]'],
    ['interrupted', 'Interrupted (agent restarted)', 'text-[#D97706] bg-[#FFFBEB]'],
    ['awaiting_approval', 'Waiting for your approval', 'text-[#7C3AED] bg-[#F5F3FF]'],
    ['queued', 'queued', 'text-[#6B7280] bg-[#F3F4F6]'],
    ['toString', 'toString', 'text-[#6B7280] bg-[#F3F4F6]'],
  ])('%s reads %j in %s', (status, label, chip) => {
    expect(statusLook(status)).toMatchObject({ label, chip });
  });

  it('draws an unknown status with a #9CA3AF dot', () => {
    expect(Object.keys(runStatusLabels)).toHaveLength(7);
    expect(statusLook('queued').dot).toBe('bg-[#9CA3AF]');
  });
});

describe('the conversation', () => {
  it('hides tool-call turns mid-way and shows the last as running tools', () => {
    const calls = turn('assistant', '', true);
    const messages = [
      turn('system', 'be brief'),
      turn('user', 'Go'),
      calls,
      turn('tool', '3 results'),
      turn('assistant', 'Found it'),
    ];
    expect(shownMessages(messages).map((m) => m.kind)).toEqual(['user', 'assistant']);
    expect(shownMessages([...messages, calls]).map((m) => m.kind)).toEqual([
      'user',
      'assistant',
      'tools',
    ]);
  });

  it('attaches paths after the text on a line of their own', () => {
    expect(withAttachedPaths('Summarize', ['/a.txt', '/b.txt'])).toBe(
      'Summarize\nUse these file(s): /a.txt , /b.txt',
    );
    expect(withAttachedPaths('', ['/a.txt'])).toBe('Use these file(s): /a.txt');
    expect(withAttachedPaths('x', [])).toBe('x');
  });

  it('counts the stages done', () => {
    const stage = (status: string) => ({ title: 't', status, note: '', goal: '' });
    expect(planProgress([stage('done'), stage('in_progress'), stage('done')])).toBe(
      '2/3 stages done',
    );
  });

  it('reads wrong-typed replies as empty and draws what is good', () => {
    expect(
      readThread({
        messages: 'x',
        plan: { title: 'no list' },
        status: 3,
        iteration: 'two',
        pending_approval: { preview: 'no tool' },
      }),
    ).toEqual({
      messages: [],
      status: undefined,
      plan: [],
      iteration: undefined,
      pendingApproval: undefined,
    });
    const thread = readThread({
      messages: [
        { role: 'user', content: { rich: true } },
        null,
        { role: 'assistant', content: 'ok' },
      ],
      pending_approval: { tool_name: 'SEND_EMAIL', preview: 7 },
    });
    expect(thread.messages).toEqual([
      { role: 'user', content: undefined, hasToolCalls: false },
      { role: 'assistant', content: 'ok', hasToolCalls: false },
    ]);
    expect(thread.pendingApproval).toEqual({ toolName: 'SEND_EMAIL', preview: '' });
    expect(readSessions({ sessions: 'none' })).toEqual([]);
    expect(
      readSessions({ sessions: [{ session_id: null }, { session_id: 't1', updated_at: 'x' }] }),
    ).toEqual([{ id: 't1', title: '', status: '', updatedAt: undefined }]);
  });
});
