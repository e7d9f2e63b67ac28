import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test-support/fake-bridge';
import { FilePickerDialog } from './FilePickerDialog';

const entry = (folder: string, name: string, isDir = false) => ({
  name,
  path: `${folder}/${name}`,
  is_dir: isDir,
  size: 10,
});

// The folders the agent lists, by the path asked for; a trailing "/" shows the agent's own
// spelling of a folder coming back.
const TREE: Record<string, { path: string; items: ReturnType<typeof entry>[] }> = {
  '/home/u': { path: '/home/u', items: [entry('/home/u', 'Documents', true)] },
  '/home/u/Documents': {
    path: '/home/u/Documents/',
    items: [entry('/home/u/Documents', 'b.txt'), entry('/home/u/Documents', 'a.pdf')],
  },
  '/home/u/Downloads': { path: '/home/u/Downloads', items: [entry('/home/u/Downloads', 'c.zip')] },
};

function agentShell() {
  return installFakeBridge({
    'plugin:path|resolve_directory': () => '/home/u',
    proxy_http_request: (args) => {
      const { args: toolArgs } = JSON.parse(args.body as string) as { args: { path: string } };
      const folder = TREE[toolArgs.path];
      const body = folder
        ? { success: true, ...folder }
        : { success: false, error: `no folder ${toolArgs.path}` };
      return JSON.stringify({ __status: 200, __body: JSON.stringify(body) });
    },
  });
}

const asked = (bridge: ReturnType<typeof agentShell>) =>
  bridge
    .callsOf('proxy_http_request')
    .map((c) => (JSON.parse(c.body as string) as { args: { path: string } }).args.path);

// Each case walks a few folders through the fake shell; a loaded machine needs more than the
// default 5 s for the first, which also pays for the icons' first render.
describe('the file picker dialog', { timeout: 20_000 }, () => {
  it('keeps picks across folders and attaches them in order on Enter', async () => {
    const bridge = agentShell();
    const onAttach = vi.fn();
    render(<FilePickerDialog onAttach={onAttach} onClose={() => undefined} />);
    fireEvent.doubleClick(await screen.findByText('Documents', { selector: '[role=option] *' }));
    fireEvent.click(await screen.findByText('b.txt'));
    fireEvent.click(screen.getByText('a.pdf'), { ctrlKey: true });
    fireEvent.click(screen.getByRole('button', { name: 'Downloads' }));
    fireEvent.click(await screen.findByText('c.zip'), { metaKey: true });
    expect(screen.getByText('3 files selected')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Attach (3)' })).toBeTruthy();
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(onAttach).toHaveBeenCalledWith([
      '/home/u/Documents/b.txt',
      '/home/u/Documents/a.pdf',
      '/home/u/Downloads/c.zip',
    ]);
    expect(asked(bridge)).toEqual(['/home/u', '/home/u/Documents', '/home/u/Downloads']);
  });

  it('goes to the parent folder of the path the agent named, up to "/"', async () => {
    const bridge = agentShell();
    render(<FilePickerDialog onAttach={() => undefined} onClose={() => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Documents' }));
    await screen.findByText('a.pdf');
    fireEvent.click(screen.getByRole('button', { name: 'Parent folder' }));
    await waitFor(() => {
      expect(asked(bridge).at(-1)).toBe('/home/u');
    });
    await screen.findByText('Documents', { selector: '[role=option] *' });
    fireEvent.click(screen.getByRole('button', { name: 'Parent folder' }));
    await waitFor(() => {
      expect(asked(bridge).at(-1)).toBe('/home');
    });
    // "/home" is not in the tree: the error shows, and the path shown stays "/home/u".
    await screen.findByText('no folder /home');
    expect(screen.getByRole('button', { name: 'Retry' })).toBeTruthy();
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
    ['Cancel', () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['Close', () => fireEvent.click(screen.getByRole('button', { name: 'Close' }))],
    [
      'the backdrop',
      () => fireEvent.click(document.querySelector('[data-file-picker]') ?? document),
    ],
  ])('closes on %s without attaching', async (_what, act) => {
    agentShell();
    const onAttach = vi.fn();
    const onClose = vi.fn();
    render(<FilePickerDialog onAttach={onAttach} onClose={onClose} />);
    await screen.findByText('Documents', { selector: '[role=option] *' });
    act();
    expect(onClose).toHaveBeenCalledOnce();
    fireEvent.keyDown(window, { key: 'Enter' });
    expect(onAttach).not.toHaveBeenCalled();
  });
});
