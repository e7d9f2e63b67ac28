import { describe, expect, it } from 'vitest';
import { stubAgent } from '../../../../test-support/agent-stub';
import { readSkills } from '../skills/skills-requests';
import { importPlugin, splitArguments } from './plugin-requests';
import { activeCount } from './PluginsRegistry';

const plugin = { name: 'p', source_path: '/src', command: 'python', args: ['-m'] };

describe('the plugins and skills tabs', () => {
  it('splits the arguments at single spaces and drops the empty pieces', () => {
    expect(splitArguments('  -m   server  ')).toEqual(['-m', 'server']);
    expect(splitArguments('')).toEqual([]);
  });

  it('counts only records whose active is exactly true', () => {
    expect(
      activeCount([{ active: true }, { active: 'true' }, { active: 1 }, {}, { active: true }]),
    ).toBe(2);
  });

  it.each([
    [{ json: { message: 'ok' } }, null],
    [{ json: { success: true } }, null],
    [{ json: { success: false } }, 'Failed to add plugin'],
    [{ json: { success: false, message: 'No such folder' } }, 'No such folder'],
    [{ status: 500, json: {} }, 'Failed to add plugin'],
  ])('an import answered %j shows %j', async (answer, shown) => {
    const agent = stubAgent({ 'POST /execute_tool': answer });
    expect(await importPlugin(plugin)).toBe(shown);
    expect(agent.bodies[0]).toEqual({
      tool_name: 'IMPORT_PLUGIN',
      args: { name: 'p', source_path: '/src', command: 'python', args: ['-m'] },
    });
  });

  it.each([[['a list']], ['text'], [7]])('an import answered %j throws', async (json) => {
    stubAgent({ 'POST /execute_tool': { json } });
    await expect(importPlugin(plugin)).rejects.toThrow();
  });

  it('reads skills that have a text name, a missing preview as empty', () => {
    expect(readSkills({ skills: 'none' })).toEqual([]);
    expect(
      readSkills({
        skills: [{ name: 'a', preview: 3 }, { name: 4 }, null, { name: 'b', preview: 'x' }],
      }),
    ).toEqual([
      { name: 'a', preview: '' },
      { name: 'b', preview: 'x' },
    ]);
  });
});
