import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { desktopStore, resetDesktop } from '../../desktop/desktop-store';
import { closeAllPreviews, closePreviewTab, previewFile } from '../../desktop/surfaces';
import { useStore } from '../../lib/store';
import { buildUiContext, clearUiContext } from '../../lib/ui-context';
import FilePreview from './FilePreview';

// The window as the desktop draws it: mounted while its list holds a file.
function Desktop() {
  const files = useStore(desktopStore, (s) => s.previewFiles);
  if (files.length === 0) return null;
  return (
    <FilePreview
      id="filePreview"
      zIndex={30}
      onClose={closeAllPreviews}
      onFocus={() => undefined}
      files={files}
      initialIndex={files.length - 1}
      onCloseTab={closePreviewTab}
      onCloseAll={closeAllPreviews}
    />
  );
}

const current = () => screen.getByRole('tab', { selected: true }).textContent;
const open = (...names: string[]) => {
  for (const name of names) previewFile({ path: `/home/u/${name}`, name });
};

describe('the preview tabs', () => {
  beforeEach(() => {
    resetDesktop();
    clearUiContext();
  });
  afterEach(cleanup);

  it('opens on the last file and keeps it current while more arrive', () => {
    open('a.txt', 'b.txt');
    render(<Desktop />);
    expect(current()).toBe('b.txt');
    act(() => {
      open('c.txt');
    });
    expect(screen.getAllByRole('tab')).toHaveLength(3);
    expect(current()).toBe('b.txt');
  });

  it('moves to the tab before a closed current one, and back when an earlier one closes', () => {
    open('a.txt', 'b.txt', 'c.txt', 'd.txt');
    render(<Desktop />);
    fireEvent.click(screen.getByRole('tab', { name: /c\.txt/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Close c.txt' }));
    expect(current()).toBe('b.txt');
    expect(buildUiContext()).toBe('Previewing file: /home/u/b.txt');
    fireEvent.click(screen.getByRole('button', { name: 'Close a.txt' }));
    expect(current()).toBe('b.txt');
  });

  it('closes the window with the last tab, and with it the context line', () => {
    open('a.txt', 'b.txt');
    render(<Desktop />);
    fireEvent.click(screen.getByRole('button', { name: 'Close b.txt' }));
    expect(buildUiContext()).toBe('Previewing file: /home/u/a.txt');
    expect(screen.queryByRole('tab')).toBeNull();
    // One file left: no tabs, so the last closes through the header's close button.
    fireEvent.click(screen.getByRole('button', { name: 'Close (Esc)' }));
    expect(screen.queryByTestId('file-preview')).toBeNull();
    expect(desktopStore.get().overlays.filePreview).toBe(false);
    expect(buildUiContext()).toBeUndefined();
  });

  it('closes every file on Escape', () => {
    open('a.txt', 'b.txt', 'c.txt');
    render(<Desktop />);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(desktopStore.get().previewFiles).toEqual([]);
    expect(screen.queryByTestId('file-preview')).toBeNull();
    expect(buildUiContext()).toBeUndefined();
  });

  it('says outside the application that files show only inside it', async () => {
    open('a.txt');
    render(<Desktop />);
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Files can be previewed only inside the application.',
    );
  });
});
