import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { lazySurface } from './lazy-surface';

afterEach(() => {
  vi.restoreAllMocks();
});

function Panel({ name }: { name: string }) {
  return <p>panel {name}</p>;
}

it('shows the cover until the module loads, then draws later mounts at once', async () => {
  let resolve: (m: { default: typeof Panel }) => void = () => undefined;
  const load = vi.fn(
    () =>
      new Promise<{ default: typeof Panel }>((r) => {
        resolve = r;
      }),
  );
  const Lazy = lazySurface(load, <p>cover</p>);
  const first = render(<Lazy name="a" />);
  expect(screen.getByText('cover')).toBeDefined();
  await act(async () => {
    resolve({ default: Panel });
    await Promise.resolve();
  });
  expect(screen.getByText('panel a')).toBeDefined();
  first.unmount();
  render(<Lazy name="b" />);
  expect(screen.getByText('panel b')).toBeDefined();
  expect(load).toHaveBeenCalledTimes(1);
});

it('lands a failed chunk in its boundary, and Try Again loads it afresh', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const load = vi
    .fn<() => Promise<{ default: typeof Panel }>>()
    .mockRejectedValueOnce(new Error('chunk gone'))
    .mockResolvedValue({ default: Panel });
  const Lazy = lazySurface(load, <p>cover</p>);
  render(<Lazy name="a" />);
  const retry = await screen.findByRole('button', { name: /try again/i });
  fireEvent.click(retry);
  expect(await screen.findByText('panel a')).toBeDefined();
  expect(load).toHaveBeenCalledTimes(2);
});
