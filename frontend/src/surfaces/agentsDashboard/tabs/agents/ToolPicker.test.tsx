import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ToolPicker } from './ToolPicker';
import type { ToolProvider } from './tool-providers';

const provider = (name: string, kind: ToolProvider['kind'], tools: string[]): ToolProvider => ({
  name,
  kind,
  tools,
  toolDetails: tools.map((tool) => ({ name: tool, description: `does ${tool}` })),
});

const PROVIDERS = [
  provider('core', 'Plugin', ['web_search', 'fetch_url']),
  provider('mailer', 'MCP Server', ['read_inbox', 'SEND_EMAIL']),
];

const rows = () =>
  new Map(
    [...document.querySelectorAll('[data-testid="tool-provider"] label')].map(
      (row) => [row.textContent.split('does')[0], row] as const,
    ),
  );
const shown = (css: string) =>
  [...document.querySelectorAll<HTMLElement>(css)].filter((e) => !e.closest('[hidden]'));

describe('the tool picker', () => {
  it('hides what the search leaves out and keeps every row it had, key after key', () => {
    const onToggleAll = vi.fn();
    render(
      <ToolPicker
        providers={PROVIDERS}
        selected={['read_inbox']}
        onToggle={() => undefined}
        onToggleAll={onToggleAll}
      />,
    );
    fireEvent.click(screen.getByTestId('tool-picker-toggle'));
    const before = rows();
    const search = screen.getByLabelText('Search tools or plugins');
    expect(document.activeElement).toBe(search);

    const cases: [string, string[], string[]][] = [
      // typed, tools shown, groups shown
      ['', ['web_search', 'fetch_url', 'read_inbox', 'SEND_EMAIL'], ['Plugins', 'MCP Servers']],
      ['IN', ['read_inbox'], ['MCP Servers']],
      ['inb', ['read_inbox'], ['MCP Servers']],
      ['mail', ['read_inbox', 'SEND_EMAIL'], ['MCP Servers']],
      ['does f', ['fetch_url'], ['Plugins']],
      ['zz', [], []],
      ['', ['web_search', 'fetch_url', 'read_inbox', 'SEND_EMAIL'], ['Plugins', 'MCP Servers']],
    ];
    for (const [typed, tools, groups] of cases) {
      fireEvent.change(search, { target: { value: typed } });
      expect(
        shown('[data-testid="tool-provider"] label').map((row) => row.textContent.split('does')[0]),
        typed,
      ).toEqual(tools);
      expect(
        shown('[data-group]').map((group) => group.dataset.group),
        typed,
      ).toEqual(groups);
    }
    // No row was rebuilt on the way: the same elements were hidden and shown again.
    const after = rows();
    expect([...after.keys()]).toEqual([...before.keys()]);
    for (const [name, row] of after) expect(row, name).toBe(before.get(name));
    expect(before.get('read_inbox')?.querySelector('input')?.checked).toBe(true);

    // "Toggle All" covers the tools the search shows, not the hidden ones.
    fireEvent.change(search, { target: { value: 'send' } });
    const mailer = shown('[data-testid="tool-provider"]');
    expect(mailer.map((p) => p.dataset.provider)).toEqual(['mailer']);
    const toggleAll = mailer[0]?.querySelector('button');
    if (!toggleAll) throw new Error('no Toggle All on the shown provider');
    fireEvent.click(toggleAll);
    expect(onToggleAll).toHaveBeenCalledWith(['SEND_EMAIL']);
  });
});
