import { render, screen } from '@testing-library/react';
import { beforeEach, expect, it, vi, type MockInstance } from 'vitest';
import { RenderTelemetry } from '../lib/render-telemetry';
import { AppRoot } from './AppRoot';

const desktop = vi.hoisted(() => ({ fail: false }));

vi.mock('../desktop/Desktop', () => ({
  Desktop: () => {
    if (desktop.fail) {
      throw new Error('desktop broke');
    }
    return <main>desktop</main>;
  },
}));

let record: MockInstance<RenderTelemetry['recordFailure']>;

beforeEach(() => {
  desktop.fail = false;
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
  record = vi.spyOn(RenderTelemetry.instance, 'recordFailure').mockImplementation(() => undefined);
  vi.spyOn(globalThis, 'fetch').mockImplementation(() =>
    Promise.resolve(new Response('{"status":"ok"}')),
  );
});

it('enters the desktop at the first healthy answer, with no banner', async () => {
  render(<AppRoot />);

  expect(screen.getByText('DevodIZ')).toBeTruthy();
  expect(await screen.findByText('desktop')).toBeTruthy();
  expect(screen.queryByRole('status')).toBeNull();
});

it('replaces everything with the crash screen when the desktop itself fails', async () => {
  desktop.fail = true;
  render(<AppRoot />);

  expect(await screen.findByText('System Crash')).toBeTruthy();
  expect(
    screen.getByText('The desktop environment orchestrator encountered a critical failure.'),
  ).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Reboot DevodIZ' })).toBeTruthy();
});

it('records failures that nothing caught, and stops once unmounted', () => {
  const { unmount } = render(<AppRoot />);
  // The test runner reports uncaught error events itself; these are made on purpose.
  const quiet = (e: Event) => {
    e.preventDefault();
  };
  window.addEventListener('error', quiet);

  const rejection = new Event('unhandledrejection', { cancelable: true });
  Object.assign(rejection, { reason: 'lost promise' });
  window.dispatchEvent(rejection);
  window.dispatchEvent(
    new ErrorEvent('error', { error: new Error('timer broke'), cancelable: true }),
  );
  unmount();
  window.dispatchEvent(
    new ErrorEvent('error', { error: new Error('after unmount'), cancelable: true }),
  );
  window.removeEventListener('error', quiet);

  expect(rejection.defaultPrevented).toBe(true);
  expect(record.mock.calls).toEqual([
    ['unhandled', 'promise', 'lost promise'],
    ['unhandled', 'error', new Error('timer broke')],
  ]);
});
