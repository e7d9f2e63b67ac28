import { vi } from 'vitest';
import { baseUrl } from '../platform/api-base';

/** What a stubbed route answers: a JSON body with a status, or a thrown failure. */
export type StubAnswer = { status?: number; json?: unknown } | Error;

export interface AgentStub {
  /** Requests in order: "METHOD target" (the target as sent, escapes kept). */
  calls: string[];
  bodies: unknown[];
  /** Sets what "METHOD target" answers from now on (the default: 200 with {"status":"success"}). */
  answer: (route: string, reply: StubAnswer) => void;
}

/** Replaces fetch (the page's way to the agent outside the application) with a scripted agent. */
export function stubAgent(initial: Record<string, StubAnswer> = {}): AgentStub {
  const answers = new Map(Object.entries(initial));
  const stub: AgentStub = {
    calls: [],
    bodies: [],
    answer: (route, reply) => answers.set(route, reply),
  };
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    const route = `${init?.method ?? 'GET'} ${url.slice(baseUrl.length)}`;
    stub.calls.push(route);
    stub.bodies.push(typeof init?.body === 'string' ? JSON.parse(init.body) : undefined);
    const reply = answers.get(route) ?? { json: { status: 'success' } };
    if (reply instanceof Error) return Promise.reject(reply);
    return Promise.resolve(
      new Response(JSON.stringify(reply.json ?? {}), { status: reply.status ?? 200 }),
    );
  });
  return stub;
}
