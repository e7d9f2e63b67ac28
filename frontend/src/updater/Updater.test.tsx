import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import type { BridgeChannel } from '../types/bridge-global';
import { Updater } from './Updater';
import type { DownloadEvent } from '../platform/updater-client';
import { resetUpdateCheck } from './useUpdateCheck';

let log: MockInstance<typeof console.log>;

beforeEach(() => {
  vi.useFakeTimers();
  resetUpdateCheck();
  log = vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

// An updater whose downloads the test plays event by event.
function fakeUpdater(update: unknown = { rid: 3, version: '0.1.11' }) {
  const downloads: {
    send: (e: DownloadEvent) => void;
    finish: () => void;
    fail: (text: string) => void;
  }[] = [];
  const bridge = installFakeBridge({
    'plugin:updater|check': () => update,
    'plugin:updater|download_and_install': ({ onEvent }) =>
      new Promise<null>((resolve, reject) => {
        const channel = onEvent as BridgeChannel<DownloadEvent>;
        downloads.push({
          send: (e) => {
            channel.onmessage(e);
          },
          finish: () => {
            resolve(null);
          },
          fail: (text) => {
            reject(new Error(text));
          },
        });
      }),
    'plugin:process|restart': () => null,
  });
  return { bridge, downloads };
}

describe('Updater', () => {
  it('never checks outside the application', async () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
    render(<Updater />);
    await advance(10_000);

    expect(info).toHaveBeenCalledOnce();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('does not check when unmounted within the first 3 s', async () => {
    const { bridge } = fakeUpdater();
    const { unmount } = render(<Updater />);
    await advance(2_999);
    unmount();
    await advance(10_000);

    expect(bridge.callsOf('plugin:updater|check')).toEqual([]);
  });

  it('checks once after 3 s and offers the version found', async () => {
    const { bridge } = fakeUpdater();
    render(<Updater />);
    await advance(2_999);
    expect(bridge.callsOf('plugin:updater|check')).toEqual([]);
    await advance(1);

    expect(screen.getByText('Update Available')).toBeTruthy();
    expect(screen.getByText('Version 0.1.11 is ready to install.')).toBeTruthy();
    expect(log).toHaveBeenCalledWith('Update available: 0.1.11');
    await advance(60_000);
    expect(bridge.callsOf('plugin:updater|check')).toHaveLength(1);
  });

  it('shows nothing when up to date', async () => {
    fakeUpdater(null);
    render(<Updater />);
    await advance(3_000);

    expect(screen.queryByRole('dialog')).toBeNull();
    expect(log).toHaveBeenCalledWith('App is up to date.');
  });

  it('hides for good after "Later"', async () => {
    fakeUpdater();
    render(<Updater />);
    await advance(3_000);
    fireEvent.click(screen.getByText('Later'));
    await advance(60_000);

    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows 30, 60 and 100 % for chunks of 300, 300 and 400 of 1,000 bytes, then restarts', async () => {
    const { bridge, downloads } = fakeUpdater();
    render(<Updater />);
    await advance(3_000);
    fireEvent.click(screen.getByText('Update Now'));
    await advance(0);
    const download = downloads[0];
    const seen: string[] = [];
    const step = async (e: DownloadEvent) => {
      act(() => {
        download?.send(e);
      });
      seen.push(screen.getByText(/^\d+%$/).textContent);
      await advance(0);
    };

    expect(screen.getByText('Downloading...')).toBeTruthy();
    expect(screen.queryByText('Update Now')).toBeNull();
    await step({ event: 'Started', data: { contentLength: 1000 } });
    await step({ event: 'Progress', data: { chunkLength: 300 } });
    await step({ event: 'Progress', data: { chunkLength: 300 } });
    await step({ event: 'Progress', data: { chunkLength: 400 } });
    await step({ event: 'Finished' });
    expect(seen).toEqual(['0%', '30%', '60%', '100%', '100%']);
    expect(log).toHaveBeenCalledWith('Update download started, size: 1000');

    download?.finish();
    await advance(0);
    expect(screen.getByText('✅ Update Installed')).toBeTruthy();
    expect(screen.getByText('Restarting DevodIZ...')).toBeTruthy();
    await advance(1_499);
    expect(bridge.callsOf('plugin:process|restart')).toEqual([]);
    await advance(1);
    expect(bridge.callsOf('plugin:process|restart')).toHaveLength(1);
  });

  it('stays at 0 % without an announced length until finished', async () => {
    const { downloads } = fakeUpdater();
    render(<Updater />);
    await advance(3_000);
    fireEvent.click(screen.getByText('Update Now'));
    await advance(0);

    act(() => {
      downloads[0]?.send({ event: 'Started', data: {} });
      downloads[0]?.send({ event: 'Progress', data: { chunkLength: 500 } });
    });
    expect(screen.getByText('0%')).toBeTruthy();
    act(() => {
      downloads[0]?.send({ event: 'Finished' });
    });
    expect(screen.getByText('100%')).toBeTruthy();
  });

  it('shows the failure with the buttons again, and a second try starts at 0 %', async () => {
    const { bridge, downloads } = fakeUpdater();
    render(<Updater />);
    await advance(3_000);
    fireEvent.click(screen.getByText('Update Now'));
    await advance(0);
    act(() => {
      downloads[0]?.send({ event: 'Started', data: { contentLength: 1000 } });
      downloads[0]?.send({ event: 'Progress', data: { chunkLength: 600 } });
    });
    downloads[0]?.fail('the signature does not match the update key');
    await advance(0);

    expect(screen.getByText('Error: the signature does not match the update key')).toBeTruthy();
    expect(screen.getByText('Later')).toBeTruthy();
    fireEvent.click(screen.getByText('Update Now'));
    await advance(0);
    expect(screen.getByText('0%')).toBeTruthy();
    expect(screen.queryByText(/^Error:/)).toBeNull();
    expect(bridge.callsOf('plugin:updater|download_and_install')).toHaveLength(2);
  });
});
