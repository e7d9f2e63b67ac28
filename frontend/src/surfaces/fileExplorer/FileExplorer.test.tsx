import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildUiContext, clearUiContext } from '../../lib/ui-context';
import { baseUrl } from '../../platform/api-base';
import { getStateClient, type AgentEvent } from '../../platform/state-client';
import type { SurfaceProps } from '../surface-contract';
import FileExplorer from './FileExplorer';

interface ToolCall {
  tool_name: string;
  args: Record<string, string>;
}

/**
 * The agent's file tools over a few in-memory files, rooted at "/": enough to
 * see which tools the explorer sends and what it does with the answers.
 */
function stubFileTools(files: string[]) {
  const entries = new Set(files);
  const calls: ToolCall[] = [];
  const listing = (folder: string) =>
    [...entries]
      .filter((path) => path.slice(0, path.lastIndexOf('/')) === (folder === '/' ? '' : folder))
      .map((path) => ({
        name: path.slice(path.lastIndexOf('/') + 1),
        path,
        is_dir: !path.includes('.'),
        size: 10,
      }));
  vi.stubGlobal('fetch', (input: string, init: RequestInit) => {
    expect(input).toBe(`${baseUrl}/execute_tool`);
    const call = JSON.parse(init.body as string) as ToolCall;
    calls.push(call);
    const { args } = call;
    const reply = (body: unknown) => Promise.resolve(new Response(JSON.stringify(body)));
    switch (call.tool_name) {
      case 'LIST_FILES':
        return reply({ success: true, path: args.path, items: listing(args.path ?? '/') });
      case 'MOVE_FILE':
      case 'COPY_FILE':
        if (call.tool_name === 'MOVE_FILE') entries.delete(args.source ?? '');
        entries.add(args.destination ?? '');
        return reply({ success: true });
      case 'CREATE_FOLDER':
        entries.add(args.path ?? '');
        return reply({ success: true });
      case 'DELETE_FILE':
        entries.delete(args.path ?? '');
        return reply({ success: true, message: 'Deleted' });
      default:
        return reply({ success: false, error: 'unknown tool' });
    }
  });
  const sent = (tool: string) => calls.filter((call) => call.tool_name === tool);
  return { calls, entries, sent };
}

const props = (over: Partial<SurfaceProps<'fileExplorer'>> = {}): SurfaceProps<'fileExplorer'> => ({
  id: 'fileExplorer',
  zIndex: 25,
  onClose: vi.fn(),
  onFocus: vi.fn(),
  onMinimize: vi.fn(),
  shown: true,
  initialPath: undefined,
  revealFile: undefined,
  previewFile: undefined,
  onAskAgent: vi.fn(),
  onAnalyzeFile: vi.fn(),
  onPreviewFile: vi.fn(),
  ...over,
});

const tile = (name: string) => screen.getByRole('button', { name });
const key = (init: KeyboardEventInit, target: Element | Window = window) =>
  fireEvent.keyDown(target, init);
const typeInto = (field: HTMLElement, text: string) => {
  // Key by key: every change is the field's whole text so far.
  const start = (field as HTMLInputElement).value;
  for (let i = 1; i <= text.length; i++) {
    fireEvent.change(field, { target: { value: start + text.slice(0, i) } });
  }
};
const toast = () => screen.queryByRole('status')?.textContent ?? null;

beforeAll(() => {
  // jsdom lays nothing out and has no scrolling of its own.
  Object.defineProperty(Element.prototype, 'scrollIntoView', {
    configurable: true,
    value: () => undefined,
  });
});
beforeEach(() => {
  clearUiContext();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

async function openAt(files: string[], over: Partial<SurfaceProps<'fileExplorer'>> = {}) {
  const agent = stubFileTools(files);
  const view = render(<FileExplorer {...props(over)} />);
  await waitFor(() => {
    expect(screen.queryByText('Loading…')).toBeNull();
  });
  return { agent, view };
}

describe('FileExplorer through the agent', () => {
  it('starts at "/" and lists a typed path without a history entry', async () => {
    const { agent } = await openAt(['/docs', '/docs/report.txt', '/a.txt']);
    expect(agent.calls[0]).toEqual({
      tool_name: 'LIST_FILES',
      args: { path: '/', show_hidden: false },
    });
    const box = screen.getByRole('textbox', { name: 'Ask Agent or Search' });
    typeInto(box, '/docs');
    fireEvent.submit(box);
    await screen.findByRole('button', { name: 'report.txt' });
    expect(screen.getByRole('button', { name: 'Back' })).toHaveProperty('disabled', true);
    expect(screen.getByTestId('explorer-status').textContent).toBe('1 items');
  });

  it('refuses a paste onto an existing name and moves a cut once', async () => {
    const { agent } = await openAt(['/docs', '/a.txt', '/docs/b.txt']);
    fireEvent.click(tile('a.txt'));
    key({ key: 'c', ctrlKey: true });
    key({ key: 'v', ctrlKey: true });
    await waitFor(() => {
      expect(toast()).toBe('Error: “a.txt” already exists');
    });
    expect(agent.sent('COPY_FILE')).toEqual([]);

    fireEvent.doubleClick(tile('docs'));
    fireEvent.click(await screen.findByRole('button', { name: 'b.txt' }));
    key({ key: 'x', ctrlKey: true });
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await screen.findByRole('button', { name: 'a.txt' });
    key({ key: 'v', ctrlKey: true });
    await screen.findByRole('button', { name: 'b.txt' });
    expect(agent.sent('MOVE_FILE')).toEqual([
      { tool_name: 'MOVE_FILE', args: { source: '/docs/b.txt', destination: '/b.txt' } },
    ]);
    // The clipboard is empty after a cut: a second paste sends nothing.
    const before = agent.calls.length;
    key({ key: 'v', ctrlKey: true });
    await act(() => Promise.resolve());
    expect(agent.calls.length).toBe(before);
  });

  it('keeps names that would leave the folder from renaming or creating anything', async () => {
    const { agent } = await openAt(['/docs', '/docs/a.txt', '/docs/b.txt'], {
      initialPath: '/docs',
    });
    // Another surface's field (the chat bar's, say) keeps its Backspace too.
    const chatField = document.body.appendChild(document.createElement('input'));
    key({ key: 'Backspace' }, chatField);
    chatField.remove();
    fireEvent.click(tile('a.txt'));
    key({ key: 'F2' });
    const field = await screen.findByRole('textbox', { name: 'New name' });
    // Backspace edits the field and never leaves the folder.
    key({ key: 'Backspace' }, field);
    typeInto(field, '/b');
    fireEvent.submit(field);
    expect(toast()).toBe('File name cannot contain / or \\');

    fireEvent.click(tile('a.txt'));
    key({ key: 'F2' });
    const again = await screen.findByRole('textbox', { name: 'New name' });
    fireEvent.change(again, { target: { value: 'b.txt' } });
    fireEvent.submit(again);
    await waitFor(() => {
      expect(toast()).toBe('Error: “b.txt” already exists');
    });

    fireEvent.click(screen.getByRole('button', { name: 'New folder' }));
    const name = await screen.findByRole('textbox', { name: 'Folder name' });
    fireEvent.change(name, { target: { value: '' } });
    typeInto(name, '../x');
    fireEvent.submit(name);
    expect(toast()).toBe('File name cannot contain / or \\');
    expect(agent.sent('MOVE_FILE')).toEqual([]);
    expect(agent.sent('CREATE_FOLDER')).toEqual([]);
    expect(agent.sent('LIST_FILES').map((call) => call.args.path)).not.toContain('/');
  });

  it('deletes after the question and lists the folder again', async () => {
    const { agent } = await openAt(['/a.txt', '/b.txt']);
    fireEvent.click(tile('a.txt'));
    fireEvent.click(tile('b.txt'), { ctrlKey: true });
    key({ key: 'Delete' });
    const question = await screen.findByRole('dialog', { name: 'Delete?' });
    expect(within(question).getByText('Permanently delete 2 items?')).toBeTruthy();
    fireEvent.click(within(question).getByRole('button', { name: 'Delete' }));
    await screen.findByText('0 items');
    expect(agent.sent('DELETE_FILE').map((call) => call.args.path)).toEqual(['/a.txt', '/b.txt']);
  });

  it('takes no keys while minimised', async () => {
    const { agent, view } = await openAt(['/a.txt']);
    fireEvent.click(tile('a.txt'));
    key({ key: 'c', ctrlKey: true });
    view.rerender(<FileExplorer {...props({ shown: false })} />);
    const before = agent.calls.length;
    key({ key: 'v', ctrlKey: true });
    key({ key: 'Delete' });
    await act(() => Promise.resolve());
    expect(agent.calls.length).toBe(before);
    expect(screen.queryByRole('dialog', { name: 'Delete?' })).toBeNull();
  });

  it('hands a file to the code studio, not a folder, and keeps its context line', async () => {
    const seen: AgentEvent[] = [];
    const stop = getStateClient().onEvent((event) => seen.push(event));
    const { view } = await openAt(['/src', '/src2', '/a.txt', '/b.txt', '/c.txt']);
    for (const name of ['a.txt', 'b.txt', 'c.txt', 'src']) {
      fireEvent.click(tile(name), { ctrlKey: true });
    }
    expect(buildUiContext()).toBe('File Explorer at /, selected: a.txt, b.txt, c.txt');
    for (const name of ['src', 'a.txt']) {
      fireEvent.contextMenu(tile(name));
      fireEvent.click(screen.getByRole('menuitem', { name: 'Edit in Code Studio' }));
    }
    stop();
    expect(seen).toEqual([
      {
        type: 'UI_COMMAND',
        payload: {
          action: 'open',
          surface: 'codeStudio',
          params: { projectPath: '/', initialFile: '/a.txt' },
        },
      },
    ]);
    view.unmount();
    expect(buildUiContext()).toBeUndefined();
  });
});
