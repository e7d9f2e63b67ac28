import { Object3D } from 'three';
import { describe, expect, it, vi } from 'vitest';
import type { AgentEvent } from '../../platform/state-client';
import { StreamDriver, type StreamPeer } from './stream-driver';

// An agent whose start replies the test hands out, one per start, when it chooses.
function fakeAgent() {
  const posts: { path: string; body: unknown }[] = [];
  const replies: ((body: string) => void)[] = [];
  const listeners = new Set<(event: AgentEvent) => void>();
  const peer: StreamPeer = {
    post: (path, body) => {
      posts.push({ path, body });
      if (path.endsWith('/stop')) return Promise.resolve(new Response('{}'));
      return new Promise((resolve) => {
        replies.push((text) => {
          resolve(new Response(text));
        });
      });
    },
    onEvent: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  const emit = (payload: unknown) => {
    for (const listener of listeners) listener({ type: 'sim_frame', payload });
  };
  const reply = async (text: string, at = replies.length - 1) => {
    replies[at]?.(text);
    await vi.waitFor(() => undefined);
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { peer, posts, emit, reply, listeners };
}

function driven() {
  const x = new Object3D();
  const agent = fakeAgent();
  const driver = new StreamDriver(new Map([['x', x]]), agent.peer);
  return { x, agent, driver };
}

describe('the live stream', () => {
  it('moves towards the latest target of its own stream only, and skips bad positions', async () => {
    const { x, agent, driver } = driven();
    driver.start({ solver: 'nbody', fps: 30 });
    expect(agent.posts).toEqual([
      { path: '/api/sim/stream/start', body: { stream: { solver: 'nbody', fps: 30 } } },
    ]);
    await agent.reply('{"ok": true, "stream_id": "s1"}');
    agent.emit({
      stream_id: 's1',
      positions: { x: 'x', y: [1, 2, 3] },
    });
    agent.emit({ stream_id: 's1', positions: { x: [1, 'a', 3] } });
    agent.emit({ stream_id: 's1', positions: { x: [1, 2] } });
    agent.emit({ stream_id: 's1', positions: { x: [1, 2, Number.NaN] } });
    agent.emit({ stream_id: 'other', positions: { x: [9, 9, 9] } });
    driver.frame(1, false);
    expect(x.position.toArray()).toEqual([0, 0, 0]);
    agent.emit({ stream_id: 's1', positions: { x: [8, 8, 8] } });
    agent.emit({ stream_id: 's1', positions: { x: [4, 0, -4] } });
    const rounded = () => x.position.toArray().map((v) => Math.round(v * 1e6) / 1e6);
    driver.frame(1 / 48, false); // a quarter of the way
    expect(rounded()).toEqual([1, 0, -1]);
    driver.frame(0.5, true);
    expect(rounded()).toEqual([1, 0, -1]);
    driver.frame(0.5, false);
    expect(x.position.toArray()).toEqual([4, 0, -4]);
    driver.stop();
    expect(agent.posts.at(-1)).toEqual({
      path: '/api/sim/stream/stop',
      body: { stream_id: 's1' },
    });
    expect(agent.listeners.size).toBe(0);
  });

  it('stops a stream whose start was answered after the view went', async () => {
    const { agent, driver } = driven();
    driver.start({ solver: 'ode' });
    driver.stop();
    expect(agent.posts).toHaveLength(1);
    await agent.reply('{"ok": true, "stream_id": "late"}');
    expect(agent.posts.at(-1)).toEqual({
      path: '/api/sim/stream/stop',
      body: { stream_id: 'late' },
    });
    expect(agent.listeners.size).toBe(0);
  });

  it.each([
    ['a refusal, silently', '{"ok": false}', 0],
    ['a yes without a name, silently', '{"ok": true}', 0],
    ['a reply that is no JSON, logged', 'Service Unavailable', 1],
  ])('starts nothing on %s', async (_, text, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { agent, driver } = driven();
    driver.start({});
    await agent.reply(text);
    expect(agent.listeners.size).toBe(0);
    expect(
      error.mock.calls.filter((c) => c[0] === '[StreamDriver] failed to start stream:'),
    ).toHaveLength(logged);
    driver.stop();
    expect(agent.posts).toHaveLength(1);
    error.mockRestore();
  });
});
