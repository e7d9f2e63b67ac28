import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  installFakeBridge,
  removeFakeBridge,
  type FakeBridge,
} from '../../test-support/fake-bridge';
import ScreenshotTool from './ScreenshotTool';

let bridge: FakeBridge;
const onClose = vi.fn();
const tool = () =>
  render(<ScreenshotTool id="screenshotTool" zIndex={25} onClose={onClose} onFocus={vi.fn()} />);
const tick = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const box = () => screen.queryByTestId('screenshot-countdown')?.textContent ?? null;

beforeEach(() => {
  vi.useFakeTimers();
  bridge = installFakeBridge({ capture_screen: () => '/tmp/shot.png', open_path: () => null });
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe('ScreenshotTool countdown', () => {
  it('counts 3, 2, 1 a second apart, then captures the full screen and says where', async () => {
    tool();
    fireEvent.click(screen.getByText('Capture in 3 seconds'));
    const seen = [box()];
    for (let i = 0; i < 3; i++) {
      expect(bridge.callsOf('capture_screen')).toEqual([]);
      await tick(1000);
      seen.push(box());
    }
    expect(seen).toEqual(['3', '2', '1', null]);
    expect(bridge.callsOf('capture_screen')).toEqual([{ mode: 'full' }]);
    expect(screen.getByText('Saved: /tmp/shot.png')).toBeTruthy();
    await tick(2800);
    expect(screen.queryByText('Saved: /tmp/shot.png')).toBeNull();
  });

  it('never captures once closed during the countdown', async () => {
    const view = tool();
    fireEvent.click(screen.getByText('Capture in 5 seconds'));
    await tick(2000);
    view.unmount();
    await tick(10_000);
    expect(bridge.callsOf('capture_screen')).toEqual([]);
  });

  it('names the label of a rejected capture and opens the captures folder, closing at once', async () => {
    bridge = installFakeBridge({
      capture_screen: () => {
        throw new Error('capture is not available');
      },
      open_path: () => null,
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    tool();
    fireEvent.click(screen.getByText('Capture Selected Area'));
    await tick(0);
    expect(screen.getByText('Area cancelled or failed.')).toBeTruthy();
    fireEvent.click(screen.getByText('Open Screenshots Folder'));
    expect(onClose).toHaveBeenCalledTimes(1);
    await tick(0);
    expect(bridge.callsOf('open_path')).toEqual([{ path: '/tmp' }]);
  });
});
