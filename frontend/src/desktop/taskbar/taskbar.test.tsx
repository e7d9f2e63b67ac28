import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { identifier } from '../../../../manifest/devodiz.json';
import { installFakeBridge, removeFakeBridge } from '../../test-support/fake-bridge';
import { Taskbar } from './Taskbar';
import { isHiddenWindow, windowLabel } from './taskbar-entries';

const win = (id: number, app_id: string, title = '', more: object = {}) => ({
  id,
  app_id,
  title,
  minimized: false,
  activated: false,
  ...more,
});

const flush = () => act(() => Promise.resolve());

afterEach(() => {
  removeFakeBridge();
});

describe('which windows the taskbar lists', () => {
  it.each([
    ['SwayLock', true],
    ['gtklock', true],
    ['Shell', true],
    ['my-TARNI-app', true],
    ['devodiz', true],
    [identifier, true],
    [identifier.toUpperCase(), true],
    ['', false],
    ['foot', false],
    ['devodiz-notes', false],
  ])('%j hidden: %s', (appId, hidden) => {
    expect(isHiddenWindow(appId)).toBe(hidden);
  });

  it.each([
    ['a'.repeat(28), 'a'.repeat(28)],
    ['a'.repeat(29), `${'a'.repeat(27)}…`],
    // The emoji is two units: 27 units would end inside it, so the cut keeps it out.
    [`${'a'.repeat(26)}😀bc`, `${'a'.repeat(26)}…`],
    [`${'a'.repeat(25)}😀b`, `${'a'.repeat(25)}😀b`],
  ])('labels %j as %j', (title, label) => {
    expect(windowLabel(win(1, 'foot', title))).toBe(label);
  });

  it('labels by app id, then "Window", with the tooltip to match', async () => {
    installFakeBridge({ toplevel_list: () => [win(1, 'foot'), win(2, '', '')] });
    render(<Taskbar />);
    await flush();
    const labels = screen.getAllByRole('button').filter((b) => b.title !== 'Close window');
    expect(labels.map((b) => [b.textContent, b.getAttribute('title')])).toEqual([
      ['foot', 'foot'],
      ['Window', null],
    ]);
  });
});

describe('Taskbar', () => {
  it('minimises only the active, shown window and activates every other; close closes', async () => {
    const bridge = installFakeBridge({
      toplevel_list: () => [
        win(1, 'foot', 'Active', { activated: true }),
        win(2, 'foot', 'Other'),
        win(3, 'foot', 'Down', { activated: true, minimized: true }),
      ],
      toplevel_activate: () => null,
      toplevel_minimize: () => null,
      toplevel_close: () => {
        throw new Error('unknown toplevel');
      },
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<Taskbar />);
    await flush();
    for (const title of ['Active', 'Other', 'Down']) fireEvent.click(screen.getByText(title));
    const [, secondClose] = screen.getAllByTitle('Close window');
    if (secondClose) fireEvent.click(secondClose);
    await flush();
    expect(bridge.callsOf('toplevel_minimize')).toEqual([{ id: 1 }]);
    expect(bridge.callsOf('toplevel_activate')).toEqual([{ id: 2 }, { id: 3 }]);
    expect(bridge.callsOf('toplevel_close')).toEqual([{ id: 2 }]);
    expect(error).toHaveBeenCalledWith(
      expect.stringContaining('taskbar'),
      expect.objectContaining({ message: 'unknown toplevel' }),
    );
    // A click never edits the list itself.
    expect(screen.getAllByTestId('taskbar-entry')).toHaveLength(3);
  });

  it('goes away on a list of hidden windows and comes back with the next visible one', async () => {
    const bridge = installFakeBridge({ toplevel_list: () => [win(1, 'foot', 'Hello')] });
    render(<Taskbar />);
    await flush();
    expect(screen.getByText('Hello')).toBeTruthy();
    act(() => {
      bridge.fire('toplevels_changed', [win(2, 'swaylock'), win(3, identifier, 'DevodIZ')]);
    });
    expect(screen.queryByTestId('taskbar')).toBeNull();
    act(() => {
      bridge.fire('toplevels_changed', [win(4, 'foot', 'Back')]);
    });
    expect(screen.getByText('Back')).toBeTruthy();
    for (const bad of ['x', { id: 1 }, [{ id: 1.5, app_id: 'foot' }, { id: '5' }]]) {
      act(() => {
        bridge.fire('toplevels_changed', bad);
      });
      expect(screen.queryByTestId('taskbar')).toBeNull();
    }
  });

  it('ignores a list answered after unmount and ends its subscription', async () => {
    let answer: (list: unknown) => void = () => undefined;
    const bridge = installFakeBridge({
      toplevel_list: () =>
        new Promise((resolve) => {
          answer = resolve;
        }),
    });
    const error = vi.spyOn(console, 'error');
    const view = render(<Taskbar />);
    await flush();
    view.unmount();
    answer([win(1, 'foot', 'Late')]);
    await flush();
    bridge.fire('toplevels_changed', [win(1, 'foot', 'Late')]);
    expect(error).not.toHaveBeenCalled();
    expect(screen.queryByText('Late')).toBeNull();
    expect(bridge.listen).toHaveBeenCalledTimes(1);
  });
});
