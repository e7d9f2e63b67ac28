import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeBridge,
} from '../../test-support/fake-bridge';
import { DisplayLayoutPrompt } from './DisplayLayoutPrompt';

interface Tools {
  outputs: string[];
  /** Replaces the LIST_OUTPUTS reply while set. */
  listReply: unknown;
  replies: Record<string, unknown>;
  calls: [string, Record<string, unknown>][];
}
const tools = vi.hoisted<Tools>(() => ({
  outputs: [],
  listReply: undefined,
  replies: {},
  calls: [],
}));
vi.mock('../../platform/execute-tool', () => ({
  executeTool: (name: string, args: Record<string, unknown> = {}) => {
    tools.calls.push([name, args]);
    if (name === 'LIST_OUTPUTS') {
      if (tools.listReply !== undefined) return Promise.resolve(tools.listReply);
      return Promise.resolve({
        success: true,
        data: { outputs: tools.outputs.map((n) => ({ name: n })) },
      });
    }
    return Promise.resolve(name in tools.replies ? tools.replies[name] : { success: true });
  },
}));

const KEY = 'tarni.displayLayouts';
let bridge: FakeBridge;

/** One poll: the timer's tick and the replies it waits on. */
async function poll(...outputs: string[]) {
  tools.outputs = outputs;
  await act(async () => {
    await vi.advanceTimersByTimeAsync(5000);
  });
}
const sent = (name: string) => tools.calls.filter(([n]) => n === name).map(([, a]) => a);

beforeEach(async () => {
  vi.useFakeTimers();
  localStorage.clear();
  tools.calls = [];
  tools.replies = {};
  tools.listReply = undefined;
  tools.outputs = ['eDP-1'];
  bridge = installFakeBridge({ open_second_screen: () => null, close_second_screen: () => null });
  render(<DisplayLayoutPrompt />);
  await act(() => vi.advanceTimersByTimeAsync(0));
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

const dialog = () => screen.queryByText(/how do you want to use it\?/);

describe('DisplayLayoutPrompt', () => {
  it('extends, remembers, restores the main output on unplug and reapplies without asking', async () => {
    await poll('eDP-1');
    expect(dialog()).toBeNull();
    await poll('eDP-1', 'HDMI-A-1');
    expect(screen.getByText('Display connected')).toBeTruthy();
    expect(dialog()?.textContent).toBe('HDMI-A-1 — how do you want to use it?');
    await act(async () => {
      fireEvent.click(screen.getByText('Extend to the right (recommended)'));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(sent('SET_LAYOUT')).toEqual([
      { output: 'HDMI-A-1', position: 'right-of', relative_to: 'eDP-1' },
    ]);
    expect(JSON.parse(localStorage.getItem(KEY) ?? '')).toEqual({ 'HDMI-A-1': 'right-of' });
    expect(bridge.callsOf('open_second_screen')).toHaveLength(1);
    expect(dialog()).toBeNull();
    expect(screen.getByText('HDMI-A-1: extended right')).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(3900));
    expect(screen.getByText('HDMI-A-1: extended right')).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(screen.queryByText('HDMI-A-1: extended right')).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1000));

    await poll('eDP-1');
    expect(bridge.callsOf('close_second_screen')).toHaveLength(1);
    expect(sent('TOGGLE_OUTPUT')).toEqual([{ output: 'eDP-1', state: 'on' }]);

    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    await poll('eDP-1', 'HDMI-A-1');
    expect(dialog()).toBeNull();
    expect(sent('SET_LAYOUT')).toHaveLength(2);
    expect(bridge.callsOf('open_second_screen')).toHaveLength(2);
    expect(screen.getByText('HDMI-A-1: extended right')).toBeTruthy();
    expect(setItem).not.toHaveBeenCalled();
  });

  it('reads broken storage as no choices, handles one new output per poll, and judges external-only by its toggle', async () => {
    localStorage.setItem(KEY, '{not json');
    await poll('eDP-1', 'DP-1', 'HDMI-A-1');
    expect(dialog()?.textContent).toMatch(/^DP-1 /);
    tools.replies = { SET_LAYOUT: { success: false }, TOGGLE_OUTPUT: { success: true } };
    await act(async () => {
      fireEvent.click(screen.getByText('External display only'));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(tools.calls.filter(([n]) => n !== 'LIST_OUTPUTS')).toEqual([
      ['SET_LAYOUT', { output: 'DP-1', position: 'mirror', relative_to: 'eDP-1' }],
      ['TOGGLE_OUTPUT', { output: 'eDP-1', state: 'off' }],
    ]);
    expect(screen.getByText('DP-1: external only')).toBeTruthy();
    expect(bridge.callsOf('close_second_screen')).toHaveLength(1);
    expect(JSON.parse(localStorage.getItem(KEY) ?? '')).toEqual({ 'DP-1': 'external-only' });
    // HDMI-A-1 came in the same poll: it is known now and never asked about.
    await poll('eDP-1', 'DP-1', 'HDMI-A-1');
    expect(dialog()).toBeNull();
    // The main output leaves and a new one comes first: it becomes the main output, not a question.
    await poll('HDMI-A-3', 'DP-1');
    expect(dialog()).toBeNull();
    expect(sent('TOGGLE_OUTPUT').at(-1)).toEqual({ output: 'HDMI-A-3', state: 'on' });
  });

  it('a failed layout says so and saves nothing; "Not now" stores nothing; a failed poll removes nothing', async () => {
    await poll('eDP-1', 'HDMI-A-1');
    tools.replies = { SET_LAYOUT: { success: 'yes' } };
    await act(async () => {
      fireEvent.click(screen.getByText('Extend to the left'));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(screen.getByText('Failed to configure HDMI-A-1')).toBeTruthy();
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(bridge.callsOf('open_second_screen')).toHaveLength(0);

    await poll('eDP-1');
    await poll('eDP-1', 'HDMI-A-1');
    fireEvent.click(screen.getByText('Not now'));
    expect(dialog()).toBeNull();
    expect(localStorage.getItem(KEY)).toBeNull();

    // Wrong-typed or failed answers count as a failed poll, not as every output gone.
    const closes = bridge.callsOf('close_second_screen').length;
    for (const reply of [
      null,
      { success: false, data: { outputs: [{ name: 'eDP-1' }] } },
      { success: 1, data: { outputs: 'x' } },
      { success: true, data: { outputs: [{ name: 3 }, { name: '' }, 'eDP-1'] } },
      { success: true },
    ]) {
      tools.listReply = reply;
      await poll();
    }
    expect(bridge.callsOf('close_second_screen')).toHaveLength(closes);
    expect(sent('TOGGLE_OUTPUT')).toHaveLength(1);
  });
});
