import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NO_SHELL_LINE, PtyTerminalView } from '../../components/terminal/PtyTerminalView';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeBridge,
} from '../../test-support/fake-bridge';
import Terminal from './Terminal';
import { addTab, closeTab, type TabTable } from './tabs';

// The emulator draws on a canvas jsdom lacks; a stand-in records what the view
// asks of it and plays the user's side (typing, pasting, selecting).
const { FakeEmulator, FakeFit, emulators } = vi.hoisted(() => {
  const emulators: InstanceType<typeof FakeEmulator>[] = [];
  class FakeEmulator {
    cols = 80;
    rows = 24;
    written: string[] = [];
    selection = '';
    focused = 0;
    disposed = false;
    private dataListeners: ((data: string) => void)[] = [];
    private resizeListeners: ((size: { cols: number; rows: number }) => void)[] = [];
    constructor() {
      emulators.push(this);
    }
    loadAddon(addon: { activate: (t: FakeEmulator) => void }) {
      addon.activate(this);
    }
    open() {
      // Nothing to draw without a canvas.
    }
    write(data: string) {
      this.written.push(data);
    }
    writeln(data: string) {
      this.written.push(`${data}\r\n`);
    }
    onData(listener: (data: string) => void) {
      this.dataListeners.push(listener);
    }
    onResize(listener: (size: { cols: number; rows: number }) => void) {
      this.resizeListeners.push(listener);
    }
    type(data: string) {
      for (const listener of this.dataListeners) listener(data);
    }
    paste(data: string) {
      this.type(data);
    }
    resize(cols: number, rows: number) {
      this.cols = cols;
      this.rows = rows;
      for (const listener of this.resizeListeners) listener({ cols, rows });
    }
    focus() {
      this.focused += 1;
    }
    hasSelection() {
      return this.selection !== '';
    }
    getSelection() {
      return this.selection;
    }
    clearSelection() {
      this.selection = '';
    }
    dispose() {
      this.disposed = true;
    }
  }
  // Every fit finds room for one column more, so each fit shows as a resize.
  class FakeFit {
    private emulator: {
      cols: number;
      rows: number;
      resize: (c: number, r: number) => void;
    } | null = null;
    activate(emulator: NonNullable<FakeFit['emulator']>) {
      this.emulator = emulator;
    }
    fit() {
      if (this.emulator) this.emulator.resize(this.emulator.cols + 1, this.emulator.rows);
    }
  }
  return { FakeEmulator, FakeFit, emulators };
});
vi.mock('@xterm/xterm', () => ({ Terminal: FakeEmulator }));
vi.mock('@xterm/addon-fit', () => ({ FitAddon: FakeFit }));

const observed = new Map<Element, () => void>();
class FakeResizeObserver {
  private readonly callback: () => void;
  constructor(callback: () => void) {
    this.callback = callback;
  }
  observe(element: Element) {
    observed.set(element, this.callback);
  }
  disconnect() {
    for (const [element, callback] of observed)
      if (callback === this.callback) observed.delete(element);
  }
}

const settle = () =>
  act(async () => {
    for (let i = 0; i < 10; i++) await Promise.resolve();
  });

let bridge: FakeBridge;
let clipboard: string;
beforeEach(() => {
  emulators.length = 0;
  observed.clear();
  clipboard = '';
  vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  bridge = installFakeBridge({
    pty_spawn: () => null,
    pty_write: ({ data }) => {
      if (typeof data === 'string' && data.length > 10)
        throw new Error('input too large for the terminal');
      return null;
    },
    pty_resize: () => null,
    pty_kill: () => null,
    'plugin:clipboard-manager|write_text': ({ text }) => {
      clipboard = String(text);
      return null;
    },
    'plugin:clipboard-manager|read_text': () => clipboard,
  });
});
afterEach(() => {
  removeFakeBridge();
  vi.unstubAllGlobals();
});

const labels = () => screen.getAllByTestId('terminal-tab').map((tab) => tab.textContent);
const sessionIds = () =>
  screen.getAllByTestId('pty-terminal').map((view) => Number(view.dataset.sessionId));
const activeLabel = () =>
  screen.getAllByTestId('terminal-tab').find((tab) => tab.getAttribute('aria-selected') === 'true')
    ?.textContent;

function renderApp() {
  const onClose = vi.fn();
  const view = render(
    <Terminal id="terminal" zIndex={25} onClose={onClose} onFocus={vi.fn()} onMinimize={vi.fn()} />,
  );
  return { onClose, ...view };
}

describe('the tab table', () => {
  const three: TabTable = {
    tabs: [1, 2, 3].map((ptyId) => ({ ptyId, label: `Terminal ${ptyId}` })),
    active: 1,
  };
  it.each([
    ['the active tab closes to its left neighbour', 1, 0, 'Terminal 1'],
    ['a tab right of the active one keeps it', 2, 1, 'Terminal 2'],
    ['a tab left of the active one keeps it at its new index', 0, 0, 'Terminal 2'],
  ])('%s', (_, index, active, label) => {
    const rest = closeTab(three, index);
    expect(rest?.active).toBe(active);
    expect(rest?.tabs[active]?.label).toBe(label);
  });

  it('the first tab closed while active leaves the new first one active; the last leaves none', () => {
    expect(closeTab({ ...three, active: 0 }, 0)?.active).toBe(0);
    expect(closeTab(addTab(null, 9), 0)).toBeNull();
  });
});

describe('the terminal app', () => {
  it('labels tabs by their count and never reuses a session id', async () => {
    renderApp();
    await settle();
    expect(labels()).toEqual(['Terminal 1']);
    fireEvent.click(screen.getByTitle('New Tab'));
    fireEvent.click(screen.getByTitle('New Tab'));
    expect(labels()).toEqual(['Terminal 1', 'Terminal 2', 'Terminal 3']);
    expect(activeLabel()).toBe('Terminal 3');
    const [first, second, third] = sessionIds();
    await settle();
    fireEvent.click(screen.getByLabelText('Close Terminal 2'));
    await settle();
    expect(bridge.callsOf('pty_kill')).toEqual([{ id: second }]);
    fireEvent.click(screen.getByTitle('New Tab'));
    expect(labels()).toEqual(['Terminal 1', 'Terminal 3', 'Terminal 3']);
    const ids = sessionIds();
    expect(ids.slice(0, 2)).toEqual([first, third]);
    expect(ids[2]).toBeGreaterThan(third ?? Infinity);
  });

  it('closing the last tab closes the app; unmounting ends every session', async () => {
    const { onClose, unmount } = renderApp();
    fireEvent.click(screen.getByTitle('New Tab'));
    await settle();
    const ids = sessionIds();
    fireEvent.click(screen.getByLabelText('Close Terminal 2'));
    fireEvent.click(screen.getByLabelText('Close Terminal 1'));
    expect(onClose).toHaveBeenCalledOnce();
    unmount();
    await settle();
    expect(bridge.callsOf('pty_kill').map((args) => args.id)).toEqual(expect.arrayContaining(ids));
    expect(emulators.every((emulator) => emulator.disposed)).toBe(true);
  });

  it('refits only the displayed tab and focuses a tab made active again', async () => {
    renderApp();
    fireEvent.click(screen.getByTitle('New Tab'));
    await settle();
    const [firstView] = screen.getAllByTestId('pty-terminal');
    const [firstId] = sessionIds();
    // The new tab's own first fit may land at any time: only the hidden first tab's count matters.
    const resizesOfFirst = () => bridge.callsOf('pty_resize').filter((args) => args.id === firstId);
    const before = resizesOfFirst().length;
    act(() => observed.get(firstView as Element)?.());
    await settle();
    expect(resizesOfFirst()).toHaveLength(before);

    vi.stubGlobal('requestAnimationFrame', (run: FrameRequestCallback) => {
      run(0);
      return 1;
    });
    fireEvent.click(screen.getAllByTestId('terminal-tab')[0] as Element);
    await settle();
    expect(emulators[0]?.focused).toBeGreaterThan(0);
    act(() => observed.get(firstView as Element)?.());
    await settle();
    expect(resizesOfFirst().length).toBe(before + 2);
  });

  it('no resize reaches a session while the app is minimised', async () => {
    render(
      <div style={{ display: 'none' }}>
        <PtyTerminalView sessionId={7001} active />
      </div>,
    );
    await settle();
    const view = screen.getByTestId('pty-terminal');
    act(() => observed.get(view)?.());
    await settle();
    expect(bridge.callsOf('pty_resize')).toEqual([]);
  });
});

describe('one terminal view', () => {
  it('listens before it spawns and writes only its own session’s output', async () => {
    render(<PtyTerminalView sessionId={7002} active />);
    await settle();
    const listenedAt = bridge.listen.mock.invocationCallOrder[0] ?? Infinity;
    const spawnAt = bridge.invoke.mock.invocationCallOrder[0] ?? -Infinity;
    expect(listenedAt).toBeLessThan(spawnAt);
    expect(bridge.callsOf('pty_spawn')).toEqual([{ id: 7002, cols: 81, rows: 24 }]);
    bridge.fire('pty://output', { id: 7003, data: 'other' });
    bridge.fire('pty://output', { id: 100_000, data: 'studio' });
    bridge.fire('pty://output', { id: 7002, data: 'mine' });
    expect(emulators[0]?.written).toEqual(['mine']);
  });

  it('sends inputs in order and shows a refused write as one line', async () => {
    render(<PtyTerminalView sessionId={7004} active />);
    await settle();
    for (const key of ['l', 's', '\r']) emulators[0]?.type(key);
    emulators[0]?.paste('far too long a paste');
    await settle();
    expect(bridge.callsOf('pty_write').map((args) => args.data)).toEqual([
      'l',
      's',
      '\r',
      'far too long a paste',
    ]);
    const lines = emulators[0]?.written.filter((text) => text.includes('Input not sent')) ?? [];
    expect(lines).toHaveLength(1);
    expect(lines[0]).toContain('input too large for the terminal');
  });

  it('sends nothing once spawning failed', async () => {
    bridge.invoke.mockImplementationOnce(() => Promise.reject(new Error('no pty')));
    render(<PtyTerminalView sessionId={7005} active />);
    await settle();
    emulators[0]?.type('x');
    await settle();
    expect(bridge.callsOf('pty_write')).toEqual([]);
  });

  it('right-click copies a selection, or pastes the clipboard into the shell', async () => {
    render(<PtyTerminalView sessionId={7006} active />);
    await settle();
    const view = screen.getByTestId('pty-terminal');
    const [emulator] = emulators;
    if (emulator) emulator.selection = 'picked';
    fireEvent.contextMenu(view);
    await settle();
    expect(clipboard).toBe('picked');
    expect(emulators[0]?.hasSelection()).toBe(false);
    fireEvent.contextMenu(view);
    await settle();
    expect(bridge.callsOf('pty_write')).toEqual([{ id: 7006, data: 'picked' }]);
  });

  it('outside the application shows its one line and sends no command', async () => {
    removeFakeBridge();
    render(<PtyTerminalView sessionId={7007} active />);
    await settle();
    expect(emulators[0]?.written.join('')).toContain(NO_SHELL_LINE);
    expect(bridge.invoke).not.toHaveBeenCalled();
  });
});
