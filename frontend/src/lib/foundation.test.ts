import { afterEach, describe, expect, it, vi } from 'vitest';
import { agentPath } from './agent-path';
import { makeServiceHosts } from './service-hosts';
import { createStore } from './store';
import { withTimeLimit } from './time-limit';

afterEach(() => {
  vi.useRealTimers();
});

describe('withTimeLimit', () => {
  it('rejects a call that never settles at its limit and aborts the signal it gave the work', async () => {
    vi.useFakeTimers();
    let given: AbortSignal | undefined;
    const raced = withTimeLimit('the report', 3_000, (signal) => {
      given = signal;
      return new Promise(() => undefined);
    });
    const outcome = raced.then(
      () => 'resolved',
      (e: unknown) => (e as Error).message,
    );

    await vi.advanceTimersByTimeAsync(2_999);
    expect(given?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);

    expect(await outcome).toBe('the report took longer than 3000 ms');
    expect(given?.aborted).toBe(true);
  });

  it('passes an answer in time through and leaves no timer behind', async () => {
    vi.useFakeTimers();
    let given: AbortSignal | undefined;
    await expect(
      withTimeLimit('x', 100, (signal) => {
        given = signal;
        return Promise.resolve(7);
      }),
    ).resolves.toBe(7);
    expect(vi.getTimerCount()).toBe(0);
    expect(given?.aborted).toBe(false);
  });
});

describe('agentPath', () => {
  it.each([
    ['a/b', '/api/chats/a%2Fb'],
    ['?', '/api/chats/%3F'],
    ['#', '/api/chats/%23'],
    ['é', '/api/chats/%C3%A9'],
    ['...', '/api/chats/...'],
    ['%2E%2E', '/api/chats/%252E%252E'],
    [42, '/api/chats/42'],
  ])('keeps %j one segment', (id, path) => {
    const joined = agentPath('/api/chats', id);
    expect(joined).toBe(path);
    // As fetch reads it: still below the base, the dot segments resolved.
    expect(new URL(joined, 'http://127.0.0.1').pathname).toBe(path);
  });

  it.each(['.', '..', ''])('refuses %j, which would name another route', (id) => {
    expect(() => agentPath('/api/chats', id)).toThrow(RangeError);
    expect(() => agentPath('/api/notifications', 'n1', id)).toThrow(RangeError);
  });

  it('joins several segments under a base with or without its slash', () => {
    expect(agentPath('http://127.0.0.1:8000/api/agents/', 'x y', 'runs')).toBe(
      'http://127.0.0.1:8000/api/agents/x%20y/runs',
    );
  });
});

describe('createStore', () => {
  it('hands the current state to handlers and tells subscribers of changes only', () => {
    const store = createStore({ count: 0 });
    const seen: number[] = [];
    const stop = store.subscribe(() => seen.push(store.get().count));

    store.set((s) => ({ count: s.count + 1 }));
    store.set(store.get()); // the same object: no change
    store.set({ count: 5 });
    stop();
    store.set({ count: 6 });

    expect(seen).toEqual([1, 5]);
    expect(store.get().count).toBe(6);
  });
});

describe('service hosts', () => {
  it('take the build settings, else the defaults, without a trailing slash', () => {
    const hosts = makeServiceHosts({ weather: 'http://127.0.0.1:8001/weather/', geocoder: ' ' });
    expect(hosts.weather).toBe('http://127.0.0.1:8001/weather');
    expect(hosts.geocoder).toMatch(/^https:\/\/[^/]+$/);
    expect(Object.keys(hosts)).toHaveLength(8);
  });
});
