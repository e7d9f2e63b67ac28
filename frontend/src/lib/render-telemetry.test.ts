import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { RenderTelemetry, type TelemetryReport } from './render-telemetry';

let fetchSpy: MockInstance<typeof fetch>;
let warn: MockInstance<typeof console.warn>;

beforeEach(() => {
  vi.useFakeTimers();
  fetchSpy = vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response('{}'));
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

function reports(): TelemetryReport[] {
  return fetchSpy.mock.calls.map(([url, init]) => {
    expect(url).toBe('http://127.0.0.1:8000/api/ui_telemetry');
    expect(init?.method).toBe('POST');
    expect(init?.headers).toEqual({ 'Content-Type': 'application/json' });
    return JSON.parse(init?.body as string) as TelemetryReport;
  });
}

describe('RenderTelemetry', () => {
  it('sends one report 5 s after the last of a burst of 30 failures', async () => {
    const telemetry = new RenderTelemetry();
    for (let i = 0; i < 30; i++) {
      telemetry.recordFailure('unhandled', i % 2 ? 'error' : 'promise', new Error(`failure ${i}`));
      await vi.advanceTimersByTimeAsync(2_000 / 30);
    }
    expect(telemetry.totalFailures).toBe(30);

    await vi.advanceTimersByTimeAsync(4_900);
    expect(fetchSpy).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(100);

    expect(reports()).toEqual([
      {
        counts: { 'unhandled:promise': 15, 'unhandled:error': 15 },
        last_errors: { 'unhandled:promise': 'failure 28', 'unhandled:error': 'failure 29' },
        total: 30,
        repair_requests: [],
      },
    ]);
    expect(telemetry.totalFailures).toBe(0);
    expect(warn).toHaveBeenCalledWith(
      '📉 RenderTelemetry [unhandled:error] = 15',
      expect.any(Error),
    );
  });

  it('queues 3 repair requests a minute per widget, and a new window after 60 s', async () => {
    const telemetry = new RenderTelemetry();
    const node = { type: 'chart', props: {} };
    for (let i = 0; i < 4; i++) {
      telemetry.recordFailure('component', 'chart', new Error(`bad ${i}`), 'w1', node);
      await vi.advanceTimersByTimeAsync(1_000);
    }
    expect(warn).toHaveBeenCalledWith(
      '📉 RenderTelemetry: Dropping repair request for w1 (rate limit exceeded)',
    );
    await vi.advanceTimersByTimeAsync(57_001);
    telemetry.recordFailure('component', 'chart', 'text error', 'w1', node);
    await vi.advanceTimersByTimeAsync(5_000);

    const [first, second] = reports();
    expect(first?.repair_requests).toEqual(
      [0, 1, 2].map((i) => ({ widget_id: 'w1', error_message: `bad ${i}`, payload: node })),
    );
    expect(first?.counts).toEqual({ 'component:chart': 4 });
    expect(second?.repair_requests).toEqual([
      { widget_id: 'w1', error_message: 'text error', payload: node },
    ]);
  });

  it.each([
    ['a validator failure carries no text', undefined, undefined],
    ['a multi-line error keeps its first line', new Error('first line\nsecond line'), 'first line'],
    ['a long error is cut to 250 characters', new Error('x'.repeat(300)), 'x'.repeat(250)],
    ['an object is its JSON text', { code: 7 }, '{"code":7}'],
    ['a bare value is its text form', 42, '42'],
  ])('%s', async (_name, error, text) => {
    const telemetry = new RenderTelemetry();
    telemetry.recordFailure('validator', 'max_nodes', error);
    telemetry.flush();
    await vi.advanceTimersByTimeAsync(0);

    const [report] = reports();
    expect(report?.counts).toEqual({ 'validator:max_nodes': 1 });
    expect(report?.last_errors).toEqual(text === undefined ? {} : { 'validator:max_nodes': text });
    expect(report?.repair_requests).toEqual([]);
  });

  it('keeps the counts while the agent is unreachable and retries every 15 s until one gets through', async () => {
    fetchSpy.mockRejectedValue(new TypeError('Failed to fetch'));
    const telemetry = new RenderTelemetry();
    telemetry.recordFailure('framework', 'render', new Error('one'));
    telemetry.recordFailure('framework', 'render', new Error('two'));
    await vi.advanceTimersByTimeAsync(5_000);
    expect(fetchSpy).toHaveBeenCalledTimes(1);
    expect(telemetry.totalFailures).toBe(2);

    await vi.advanceTimersByTimeAsync(15_000);
    expect(fetchSpy).toHaveBeenCalledTimes(2);
    telemetry.recordFailure('unhandled', 'promise', 'three');
    await vi.advanceTimersByTimeAsync(5_000);
    expect(fetchSpy).toHaveBeenCalledTimes(3);
    fetchSpy.mockResolvedValue(new Response(null, { status: 404 }));
    await vi.advanceTimersByTimeAsync(14_999);
    expect(fetchSpy).toHaveBeenCalledTimes(3);
    await vi.advanceTimersByTimeAsync(1);

    expect(reports().at(-1)).toEqual({
      counts: { 'framework:render': 2, 'unhandled:promise': 1 },
      last_errors: { 'framework:render': 'two', 'unhandled:promise': 'three' },
      total: 3,
      repair_requests: [],
    });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetchSpy).toHaveBeenCalledTimes(4);
    expect(telemetry.totalFailures).toBe(0);
  });

  it('cancels a forwarded report in the shell after 3 s, and retries', async () => {
    const bridge = installFakeBridge({
      proxy_http_request: () => new Promise(() => undefined),
      cancel_http_stream: () => null,
    });
    const telemetry = new RenderTelemetry();
    telemetry.recordFailure('framework', 'render', new Error('stuck'));

    await vi.advanceTimersByTimeAsync(5_000 + 2_999);
    expect(telemetry.totalFailures).toBe(0);
    expect(bridge.callsOf('cancel_http_stream')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(telemetry.totalFailures).toBe(1);
    const [first] = bridge.callsOf('proxy_http_request');
    expect(first).toMatchObject({ method: 'POST', endpoint: '/api/ui_telemetry' });
    expect(bridge.callsOf('cancel_http_stream')).toEqual([{ streamId: first?.requestId }]);
    await vi.advanceTimersByTimeAsync(15_000);

    expect(bridge.callsOf('proxy_http_request')).toHaveLength(2);
  });

  it('with the agent down past the 3-s limit, reports each failure exactly once', async () => {
    let agentUp = false;
    const delivered: TelemetryReport[] = [];
    installFakeBridge({
      proxy_http_request: (args) => {
        if (!agentUp) {
          throw new Error('agent socket missing');
        }
        delivered.push(JSON.parse(args.body as string) as TelemetryReport);
        return JSON.stringify({ __status: 200, __body: '{}' });
      },
      cancel_http_stream: () => null,
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const telemetry = new RenderTelemetry();
    telemetry.recordFailure('framework', 'render', new Error('while down'));

    // The report starts at 5 s and is given up at 8 s; the agent is back at 9 s, inside the
    // 5 s that the forward's own retries would still have run.
    await vi.advanceTimersByTimeAsync(9_000);
    agentUp = true;
    await vi.advanceTimersByTimeAsync(60_000);

    expect(delivered.map((r) => r.counts)).toEqual([{ 'framework:render': 1 }]);
    expect(telemetry.totalFailures).toBe(0);
  });

  it('stops counting new kinds once more than 100 are held', () => {
    const telemetry = new RenderTelemetry();
    for (let i = 0; i < 150; i++) {
      telemetry.recordFailure('component', `type${i}`);
    }
    telemetry.recordFailure('component', 'type0');

    expect(telemetry.totalFailures).toBe(101);
  });
});
