import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test-support/fake-bridge';
import {
  applyChatEvent,
  ChatLineReader,
  MAX_LINE_CHARS,
  emptyReply,
  startChatStream,
  type ChatStreamHooks,
  type ReplyState,
} from './chat-stream';

// Feeds `pieces` through the line protocol into a fresh reply.
function read(pieces: string[], start: Partial<ReplyState> = {}) {
  const reply = { ...emptyReply(), ...start };
  let session: string | null = null;
  const adopted: string[] = [];
  const hooks: ChatStreamHooks = {
    sessionId: () => session,
    adoptSession: (id) => {
      session = id;
      adopted.push(id);
    },
  };
  const reader = new ChatLineReader((event) => applyChatEvent(reply, event, hooks));
  for (const piece of pieces) reader.push(piece);
  return { reply, adopted, done: reader.done };
}

const data = (event: unknown) => `data: ${JSON.stringify(event)}\n`;

describe('the chat line protocol', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each([
    ['a line split over two pieces appends once', ['data: {"chu', 'nk":"hello"}\n'], 'hello'],
    ['nothing before its line feed', ['data: {"chunk":"hello"}'], ''],
    [
      'lines not starting with "data: " are ignored',
      ['event: x\n', ': c\n', 'data:{"chunk":"no"}\n', data({ chunk: 'yes' })],
      'yes',
    ],
    [
      '"[DONE]" ends the reply within its piece',
      [data({ chunk: 'a' }) + 'data: [DONE]\n' + data({ chunk: 'b' }), data({ chunk: 'c' })],
      'a',
    ],
    ['an empty value and CR endings', ['data: \r\n', 'data: {"chunk":"x"}\r\n'], 'x'],
    ['UTF-8 text survives', [data({ chunk: 'Grüße ' }), data({ chunk: '日本' })], 'Grüße 日本'],
    [
      'a line in many pieces, its end beside the next line',
      ['da', 'ta: {"ch', 'unk":', '"a', 'b"}', '\ndata: {"chunk":"c"}', '\n'],
      'abc',
    ],
  ])('%s', (_name, pieces, content) => {
    expect(read(pieces).reply.content).toBe(content);
  });

  it('skips a line past its limit whole and reads the next', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const mib = 'x'.repeat(1024 * 1024);
    const long = Array.from({ length: MAX_LINE_CHARS / mib.length + 1 }, () => mib);
    const { reply } = read(['data: {"chunk":"', ...long, '"}\n' + data({ chunk: 'after' })]);
    expect(reply.content).toBe('after');
    expect(log).toHaveBeenCalledTimes(1);
  });

  it('logs bad JSON and goes on', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { reply } = read(['data: {nope\n', data({ chunk: 'after' })]);
    expect(reply.content).toBe('after');
    expect(log).toHaveBeenCalledWith('Error parsing stream chunk:', expect.any(SyntaxError));
  });

  it('an error ends the reading like "[DONE]"', () => {
    const { reply, done } = read([data({ error: 'model gone' }) + data({ chunk: 'late' })]);
    expect(reply.error).toBe('model gone');
    expect(reply.content).toBe('');
    expect(done).toBe(true);
  });

  it('adopts the first session only', () => {
    const { adopted } = read([data({ session_id: 's1' }), data({ session_id: 's2' })]);
    expect(adopted).toEqual(['s1']);
  });

  const plan = [
    { step: 1, title: 'Look', tool: '', status: 'pending' },
    { step: 2, title: 'Write', tool: '', status: 'pending' },
  ];
  it.each([
    [
      'step 3 on a two-step plan changes no step',
      plan,
      { step: 3, status: 'running', tool: 'search' },
      plan,
    ],
    [
      'step 2 takes the tool and status, keeps its title',
      plan,
      { step: 2, status: 'completed', tool: 'write_file', title: 'other' },
      [plan[0], { step: 2, title: 'Write', tool: 'write_file', status: 'completed' }],
    ],
    [
      'an empty plan gets the step appended, titled by its tool',
      [],
      { step: 3, tool: 'search' },
      [{ step: 3, title: 'search', tool: 'search', status: 'pending' }],
    ],
  ])('step_update: %s', (_name, before, update, after) => {
    const { reply } = read([data({ step_update: update })], { plan: before });
    expect(reply.plan).toEqual(after);
    expect(reply.usedTools).toEqual([update.tool]);
  });

  it('numbers plan items and applies every member of one event', () => {
    const file = { name: 'a.md', path: '/tmp/a.md' };
    const { reply } = read([
      data({ workflow_plan: [{ title: 'A' }, { step: 0 }, { step: 7, title: 'C' }] }),
      data({ tool_status: 'Searching', messageId: 'm1' }),
      data({ chunk: 'hi', component: { type: 'x' }, file_created: file }),
      data({ file_created: file, stopped: true }),
    ]);
    expect(reply.plan.map((s) => [s.step, s.title])).toEqual([
      [1, 'A'],
      [2, ''],
      [7, 'C'],
    ]);
    expect(reply).toMatchObject({
      backendMessageId: 'm1',
      statusText: null,
      streaming: true,
      content: 'hi',
      component: { type: 'x' },
      stopped: true,
    });
    expect(reply.createdFiles).toHaveLength(2);
    expect(reply.workingFiles).toEqual([file]);
  });
});

describe('a reply through the shell', () => {
  it('drops pieces that arrive after Stop and tells the agent of the session', async () => {
    let push: (piece: string) => void = () => undefined;
    let settle: () => void = () => undefined;
    const bridge = installFakeBridge({
      proxy_http_stream: (args) => {
        const channel = args.onChunk as { onmessage: (piece: string) => void };
        push = (piece) => {
          channel.onmessage(piece);
        };
        return new Promise<null>((resolve) => {
          settle = () => {
            resolve(null);
          };
        });
      },
      cancel_http_stream: () => null,
      proxy_http_request: () => JSON.stringify({ __status: 200, __body: '{}' }),
    });
    let session: string | null = null;
    const run = startChatStream(
      { message: 'hi', sessionId: null },
      {
        sessionId: () => session,
        adoptSession: (id) => {
          session = id;
        },
      },
    );
    await vi.waitFor(() => {
      expect(bridge.callsOf('proxy_http_stream')).toHaveLength(1);
    });
    push(data({ session_id: 's9' }) + data({ chunk: 'one ' }));
    run.stop();
    // The shell's cancel acts only at its next body piece: this one still comes.
    push(data({ chunk: 'two' }));
    settle();
    const reply = await run.done;
    expect(reply.content).toBe('one ');
    expect(reply.stopped).toBe(true);
    expect(reply.error).toBeUndefined();
    expect(bridge.callsOf('cancel_http_stream')).toEqual([{ streamId: run.streamId }]);
    const call = bridge.callsOf('proxy_http_stream')[0];
    expect(call).toMatchObject({
      method: 'POST',
      endpoint: '/chat/stream',
      streamId: run.streamId,
    });
    await vi.waitFor(() => {
      expect(bridge.callsOf('proxy_http_request')).toEqual([
        { method: 'POST', endpoint: '/chat/stop', body: '{"session_id":"s9"}' },
      ]);
    });
  });

  it('tells the view of a burst of pieces once per frame, and of the end at once', async () => {
    let push: (piece: string) => void = () => undefined;
    let settle: () => void = () => undefined;
    const bridge = installFakeBridge({
      proxy_http_stream: (args) => {
        const channel = args.onChunk as { onmessage: (piece: string) => void };
        push = (piece) => {
          channel.onmessage(piece);
        };
        return new Promise<null>((resolve) => {
          settle = () => {
            resolve(null);
          };
        });
      },
    });
    const seen: string[] = [];
    const run = startChatStream(
      { message: 'hi', sessionId: null },
      { sessionId: () => 's1', onChange: (reply) => seen.push(reply.content) },
    );
    await vi.waitFor(() => {
      expect(bridge.callsOf('proxy_http_stream')).toHaveLength(1);
    });
    // Each of these re-rendered the whole answer once; in one delivery, one render will do.
    for (let i = 0; i < 50; i += 1) push(data({ chunk: `${String(i)} ` }));
    expect(seen).toEqual([]);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(seen).toHaveLength(1);
    expect(seen[0]?.split(' ')).toHaveLength(51);
    push(data({ chunk: 'last' }) + 'data: [DONE]\n');
    settle();
    const reply = await run.done;
    expect(seen.at(-1)).toBe(reply.content);
    expect(reply.content.endsWith('49 last')).toBe(true);
    expect(seen.length).toBeLessThanOrEqual(3);
  });

  it('a rejected forward becomes a connection error; a stop before any event tells no one', async () => {
    const bridge = installFakeBridge({
      proxy_http_stream: () => {
        throw new Error('agent socket missing');
      },
      cancel_http_stream: () => null,
    });
    const failed = await startChatStream(
      { message: 'hi', sessionId: null },
      { sessionId: () => null },
    ).done;
    expect(failed.error).toBe('Connection error: agent socket missing');

    const run = startChatStream({ message: 'hi', sessionId: null }, { sessionId: () => null });
    run.stop();
    const stopped = await run.done;
    expect(stopped).toMatchObject({ stopped: true, error: undefined });
    expect(bridge.callsOf('proxy_http_request')).toEqual([]);
  });
});
