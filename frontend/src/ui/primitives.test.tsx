import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Dialog } from './Dialog';
import { useBlobUrl } from './useBlobUrl';
import { usePoll } from './usePoll';

function Opener({ escape, backdrop }: { escape: boolean; backdrop: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        onClick={() => {
          setOpen(true);
        }}
      >
        Open
      </button>
      <Dialog
        open={open}
        label="Rename"
        closeOnEscape={escape}
        closeOnBackdrop={backdrop}
        onClose={() => {
          setOpen(false);
        }}
      >
        <input aria-label="Name" />
      </Dialog>
    </>
  );
}

describe('Dialog', () => {
  it.each([
    [true, true],
    [false, false],
  ])('closes by Escape: %s, by the backdrop: %s', (escape, backdrop) => {
    render(<Opener escape={escape} backdrop={backdrop} />);
    const opener = screen.getByRole('button', { name: 'Open' });
    opener.focus();
    fireEvent.click(opener);
    const field = screen.getByLabelText('Name');
    field.focus();
    fireEvent.click(field);
    fireEvent.keyDown(field, { key: 'a' });
    expect(screen.queryByLabelText('Rename')).not.toBeNull();
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByLabelText('Rename') === null).toBe(escape);
    if (!escape) {
      fireEvent.click(screen.getByLabelText('Rename'));
      expect(screen.queryByLabelText('Rename') === null).toBe(backdrop);
      return;
    }
    // Closed: focus is back on the button that opened it.
    expect(document.activeElement).toBe(opener);
  });

  it('closes by a click on the backdrop, not on its content', () => {
    render(<Opener escape backdrop />);
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    fireEvent.click(screen.getByLabelText('Name'));
    expect(screen.queryByLabelText('Rename')).not.toBeNull();
    fireEvent.click(screen.getByLabelText('Rename'));
    expect(screen.queryByLabelText('Rename')).toBeNull();
  });
});

describe('usePoll', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('polls only while enabled and mounted, and runs now when asked', async () => {
    const run = vi.fn(() => Promise.resolve());
    const { result, rerender, unmount } = renderHook(
      ({ enabled }) =>
        usePoll({
          what: 'status',
          intervalMs: 1000,
          deadlineMs: 500,
          run,
          enabled,
          immediate: false,
        }),
      { initialProps: { enabled: false } },
    );
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(run).not.toHaveBeenCalled();
    rerender({ enabled: true });
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(run).toHaveBeenCalledTimes(2);
    await act(() => result.current());
    expect(run).toHaveBeenCalledTimes(3);
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(run).toHaveBeenCalledTimes(3);
  });
});

describe('useBlobUrl', () => {
  let made = 0;
  const revoked: string[] = [];
  beforeEach(() => {
    made = 0;
    revoked.length = 0;
    URL.createObjectURL = () => `blob:${++made}`;
    URL.revokeObjectURL = (url: string) => {
      revoked.push(url);
    };
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('plays from a Blob URL, released when the source changes and on unmount', async () => {
    const fetched: [string, HeadersInit | undefined][] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string, init?: RequestInit) => {
        fetched.push([url, init?.headers]);
        return Promise.resolve(new Response('x'));
      }),
    );
    const { result, rerender, unmount } = renderHook(({ path }) => useBlobUrl(path, { start: 0 }), {
      initialProps: { path: '/v/a.mp4' },
    });
    await waitFor(() => {
      expect(result.current).toEqual({ url: 'blob:1', error: null });
    });
    rerender({ path: '/v/b.mp4' });
    expect(result.current.url).toBeNull();
    await waitFor(() => {
      expect([result.current.url, revoked]).toEqual(['blob:2', ['blob:1']]);
    });
    unmount();
    expect(revoked).toEqual(['blob:1', 'blob:2']);
    // Outside the application the path is its own URL; the range is asked for.
    expect(fetched[0]).toEqual(['/v/a.mp4', { Range: 'bytes=0-' }]);
  });

  it('reports a file it cannot read or hold', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string) =>
        Promise.resolve(
          url.endsWith('big.mp4')
            ? new Response('', { headers: { 'Content-Length': String(2 ** 40) } })
            : new Response('', { status: 404 }),
        ),
      ),
    );
    const { result, rerender } = renderHook(({ path }) => useBlobUrl(path), {
      initialProps: { path: '/v/gone.mp4' },
    });
    await waitFor(() => {
      expect(result.current).toEqual({ url: null, error: 'could not read /v/gone.mp4 (HTTP 404)' });
    });
    rerender({ path: '/v/big.mp4' });
    await waitFor(() => {
      expect(result.current.error).toBe('/v/big.mp4 is too large to play here');
    });
    expect(made).toBe(0);
  });
});
