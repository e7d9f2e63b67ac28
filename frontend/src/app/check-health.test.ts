import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { HEALTH_CHECK_LIMIT_MS, checkHealth } from './check-health';

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

it('fails a check that a hung agent never answers at its limit, and cancels its request', async () => {
  const bridge = installFakeBridge({
    proxy_http_request: () => new Promise(() => undefined),
    cancel_http_stream: () => null,
  });
  let verdict: boolean | undefined;
  void checkHealth().then((ok) => (verdict = ok));

  await vi.advanceTimersByTimeAsync(HEALTH_CHECK_LIMIT_MS - 1);
  expect(verdict).toBeUndefined();
  await vi.advanceTimersByTimeAsync(1);

  expect(verdict).toBe(false);
  const [request] = bridge.callsOf('proxy_http_request');
  expect(request).toMatchObject({ method: 'GET', endpoint: '/health' });
  expect(bridge.callsOf('cancel_http_stream')).toEqual([{ streamId: request?.requestId }]);
});
