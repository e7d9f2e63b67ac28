import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { registerChatHandle, resetChatHandle, withChat } from '../../desktop/chat-handle';
import { clearUiContext } from '../../lib/ui-context';
import { installFakeBridge, type FakeBridge } from '../../test-support/fake-bridge';
import { CUT_SHORT } from './chat-stream';
import { RevedEvevDashboard } from './RevedEvevDashboard';

const data = (event: unknown) => `data: ${JSON.stringify(event)}\n`;

// The shell's stream forwarding, answering each question with the next script.
function scriptedShell(scripts: string[][]): FakeBridge {
  return installFakeBridge({
    proxy_http_stream: (args) => {
      const channel = args.onChunk as { onmessage: (piece: string) => void };
      for (const piece of scripts.shift() ?? [data({ chunk: 'ok' })]) channel.onmessage(piece);
      // The agent ends every answer with its end line.
      channel.onmessage('data: [DONE]\n');
      return null;
    },
    cancel_http_stream: () => null,
    proxy_http_request: () => JSON.stringify({ __status: 200, __body: '{"sessions":[]}' }),
  });
}

const bodies = (bridge: FakeBridge) =>
  bridge
    .callsOf('proxy_http_stream')
    .map((c) => JSON.parse(c.body as string) as Record<string, unknown>);

const ask = (text: string) => {
  act(() => {
    withChat((chat) => {
      chat.submitQuery(text);
    });
  });
};

describe('the chat view', () => {
  beforeEach(() => {
    localStorage.clear();
  });
  afterEach(() => {
    resetChatHandle();
    clearUiContext();
  });

  it('sends through its handle and draws the streamed answer', async () => {
    const bridge = scriptedShell([
      [
        data({ session_id: 's1', messageId: 'm1' }),
        data({ chunk: 'Hello ' }),
        data({ chunk: 'there' }),
      ],
    ]);
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    ask('  hi  ');
    await screen.findByText('Hello there');
    expect(screen.getByText('hi')).toBeTruthy();
    expect(bodies(bridge)).toEqual([{ message: 'hi', source: 'dashboard' }]);
    ask('again');
    await waitFor(() => {
      expect(bodies(bridge)[1]).toEqual({
        message: 'again',
        source: 'dashboard',
        session_id: 's1',
      });
    });
  });

  it('sends two attachments alone as "Analyze attached files"', async () => {
    const bridge = scriptedShell([]);
    render(
      <RevedEvevDashboard
        registerHandle={registerChatHandle}
        onClose={() => undefined}
        pickFiles={() => Promise.resolve(['/home/u/a.pdf', 'C:\\docs\\b.xlsx', '/home/u/a.pdf'])}
      />,
    );
    const sendButton = screen.getByRole('button', { name: 'Send' });
    fireEvent.change(screen.getByLabelText('Message Tarni'), { target: { value: '   ' } });
    expect(sendButton).toHaveProperty('disabled', true);
    fireEvent.keyDown(screen.getByLabelText('Message Tarni'), { key: 'Enter' });
    expect(bridge.callsOf('proxy_http_stream')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: 'Attach files' }));
    await screen.findByText('b.xlsx');
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => {
      expect(bodies(bridge)).toEqual([
        {
          message: 'Analyze attached files',
          source: 'dashboard',
          file_paths: ['/home/u/a.pdf', 'C:\\docs\\b.xlsx'],
        },
      ]);
    });
    const chips = [...document.querySelectorAll<HTMLElement>('[data-file-chip]')];
    expect(chips.map((c) => [c.textContent, c.style.background])).toEqual([
      ['a.pdf', 'rgb(229, 57, 53)'],
      ['b.xlsx', 'rgb(46, 125, 50)'],
    ]);
    expect(localStorage.getItem('tarni_chat_draft')).toBeNull();
  });

  it('editing position 2 cuts the list and resends with truncate_from 2', async () => {
    const bridge = scriptedShell([
      [data({ chunk: 'first answer' })],
      [data({ chunk: 'second answer' })],
      [data({ chunk: 'edited answer' })],
    ]);
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    ask('one');
    await screen.findByText('first answer');
    ask('two');
    await screen.findByText('second answer');

    const second = screen.getByText('two').closest<HTMLElement>('[data-message]') ?? document.body;
    fireEvent.mouseEnter(second);
    fireEvent.click(screen.getByRole('button', { name: 'Edit message' }));
    fireEvent.change(screen.getByLabelText('Edit message'), { target: { value: 'two, better' } });
    fireEvent.click(screen.getByRole('button', { name: 'Update' }));
    await screen.findByText('edited answer');
    expect(screen.queryByText('second answer')).toBeNull();
    expect(screen.queryByText('two')).toBeNull();
    expect(bodies(bridge)[2]).toMatchObject({ message: 'two, better', truncate_from: 2 });
    expect(document.querySelectorAll('[data-message]')).toHaveLength(4);
  });

  it('marks empty, stopped and failed replies; Retry resends the question', async () => {
    const bridge = scriptedShell([
      [data({ messageId: 'x' })],
      [data({ stopped: true })],
      [data({ error: 'model failed' })],
      [data({ chunk: 'recovered' })],
    ]);
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    ask('empty');
    await screen.findByText('No response.');
    ask('stopped');
    await screen.findByText('Generation stopped');
    expect(screen.getAllByText('No response.')).toHaveLength(1);
    ask('failing');
    await screen.findByText('model failed');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await screen.findByText('recovered');
    expect(bodies(bridge)[3]).toMatchObject({ message: 'failing', truncate_from: 4 });
  });

  it('an answer from the desktop appears with its component in a boundary', async () => {
    scriptedShell([]);
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    act(() => {
      withChat((chat) => {
        chat.addAssistantMessage('pushed **answer**', {
          type: 'user_input_card',
          data: { options: ['A', 'B'] },
        });
      });
    });
    await screen.findByText('answer');
    expect(screen.getByRole('button', { name: 'A' })).toHaveProperty('disabled', false);
  });
});

// A shell whose agent answers each request by `answer(method, endpoint, body)`; a stream
// gets the pieces that `stream` gives for its question, held until `release` when asked.
interface AgentScript {
  answer: (method: string, endpoint: string, body: unknown) => unknown;
  stream?: (question: Record<string, unknown>) => string[] | Promise<string[]>;
}
function agentShell({ answer, stream }: AgentScript): FakeBridge {
  return installFakeBridge({
    proxy_http_stream: async (args) => {
      const channel = args.onChunk as { onmessage: (piece: string) => void };
      const question = JSON.parse(args.body as string) as Record<string, unknown>;
      const pieces = (await stream?.(question)) ?? [data({ chunk: 'ok' }), 'data: [DONE]\n'];
      for (const piece of pieces) channel.onmessage(piece);
      return null;
    },
    cancel_http_stream: () => null,
    proxy_http_request: async (args) => {
      const body = typeof args.body === 'string' ? (JSON.parse(args.body) as unknown) : null;
      const reply: unknown = await answer(args.method as string, args.endpoint as string, body);
      const status: unknown = Array.isArray(reply) ? reply[0] : 200;
      const json: unknown = Array.isArray(reply) ? reply[1] : reply;
      return JSON.stringify({ __status: status, __body: JSON.stringify(json) });
    },
  });
}

const typeInto = (field: HTMLElement, text: string) => {
  let value = '';
  for (const key of text) {
    value += key;
    fireEvent.change(field, { target: { value } });
  }
};
const openSidebar = () => {
  fireEvent.click(screen.getByRole('button', { name: 'Open sidebar' }));
};
const openRow = async (title: string) => {
  fireEvent.click(await screen.findByRole('button', { name: title }));
};
const broken = () => screen.queryByText('Something went wrong');
const rowOf = (title: HTMLElement) => {
  const row = title.closest<HTMLElement>('[data-chat-row]');
  if (!row) throw new Error('no chat row');
  return row;
};

describe('the chat view against a wrong or slow agent', () => {
  beforeEach(() => {
    localStorage.clear();
  });
  afterEach(() => {
    resetChatHandle();
    clearUiContext();
  });

  it('drops wrong-typed members and keeps working', async () => {
    const history = {
      messages: [
        null,
        { role: 'user', content: 'make a file' },
        { role: 'assistant', content: 42, created_files: [{ name: 7, path: '/tmp/a.md' }, null] },
      ],
    };
    agentShell({
      answer: (_method, endpoint) =>
        endpoint === '/api/chats'
          ? {
              sessions: [
                null,
                'x',
                { session_id: 5 },
                { session_id: 's1', title: 42 },
                { session_id: 's2', title: 'Trip', updated_at: 'soon' },
              ],
            }
          : history,
      stream: () => [data({ file_created: { name: 9, extension: ['md'] } }), 'data: [DONE]\n'],
    });
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    openSidebar();
    await screen.findByRole('button', { name: 'Trip' });
    expect(screen.getByRole('button', { name: 'Chat' })).toBeTruthy();
    typeInto(screen.getByLabelText('Search chats'), 'tr');
    expect(screen.queryByRole('button', { name: 'Chat' })).toBeNull();
    await openRow('Trip');
    await screen.findByText('make a file');
    expect(screen.getAllByText('Unknown File')).toHaveLength(1);
    ask('another');
    await waitFor(() => {
      expect(screen.getAllByText('Unknown File')).toHaveLength(2);
    });
    expect(broken()).toBeNull();
  });

  it('a cut stream and a failure body show the error with Retry, not an answer', async () => {
    const scripts = [
      [data({ chunk: 'half an ans' })],
      ['{"detail":"Internal Server Error"}'],
      [data({ chunk: 'whole' }), 'data: [DONE]\n'],
    ];
    agentShell({ answer: () => ({ sessions: [] }), stream: () => scripts.shift() ?? [] });
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    ask('one');
    await screen.findByText(CUT_SHORT);
    ask('two');
    await waitFor(() => {
      expect(screen.getAllByText(CUT_SHORT)).toHaveLength(2);
    });
    expect(screen.queryByText('No response.')).toBeNull();
    const retries = screen.getAllByRole('button', { name: 'Retry' });
    expect(retries).toHaveLength(2);
    const second = retries[1];
    if (!second) throw new Error('no second Retry');
    fireEvent.click(second);
    await screen.findByText('whole');
  });

  it('a refused rename puts back only its own title, not a chat deleted meanwhile', async () => {
    let refuse: () => void = () => undefined;
    agentShell({
      answer: (method, endpoint) => {
        if (method === 'PATCH') {
          return new Promise((resolve) => {
            refuse = () => {
              resolve([500, {}]);
            };
          });
        }
        if (method === 'DELETE') return { ok: true };
        if (endpoint === '/api/chats') {
          return {
            sessions: [
              { session_id: 'a', title: 'Alpha' },
              { session_id: 'b', title: 'Beta' },
            ],
          };
        }
        return { messages: [] };
      },
    });
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    openSidebar();
    fireEvent.mouseEnter(rowOf(await screen.findByRole('button', { name: 'Alpha' })));
    fireEvent.click(screen.getByRole('button', { name: 'Rename' }));
    typeInto(screen.getByLabelText('Rename chat'), 'Gamma');
    fireEvent.click(screen.getByRole('button', { name: 'Save name' }));
    await screen.findByRole('button', { name: 'Gamma' });
    const betaRow = rowOf(screen.getByRole('button', { name: 'Beta' }));
    fireEvent.mouseEnter(betaRow);
    fireEvent.click(within(betaRow).getByRole('button', { name: 'Delete' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirm delete' }));
    await screen.findByText('Chat deleted');
    refuse();
    await screen.findByRole('button', { name: 'Alpha' });
    expect(screen.queryByRole('button', { name: 'Beta' })).toBeNull();
  });

  it('keeps Send off while an opened chat loads, then sends into that chat', async () => {
    let release: () => void = () => undefined;
    let arrive: () => void = () => undefined;
    const bridge = agentShell({
      answer: (_method, endpoint) => {
        if (endpoint === '/api/chats') return { sessions: [{ session_id: 'old', title: 'Old' }] };
        return new Promise((resolve) => {
          arrive = () => {
            resolve({ messages: [{ role: 'user', content: 'from old' }] });
          };
        });
      },
      stream: (question) =>
        question.session_id === undefined
          ? new Promise((resolve) => {
              release = () => {
                resolve([data({ session_id: 'new' }), data({ chunk: 'late' })]);
              };
            })
          : [data({ chunk: 'into old' }), 'data: [DONE]\n'],
    });
    render(<RevedEvevDashboard onClose={() => undefined} registerHandle={registerChatHandle} />);
    ask('first');
    openSidebar();
    await openRow('Old');
    release();
    await act(() => new Promise<void>((resolve) => setTimeout(resolve, 20)));
    // The stopped reply has ended, but the history has not arrived: Send stays off.
    expect(screen.queryByRole('button', { name: 'Send' })).toBeNull();
    ask('too early');
    arrive();
    await screen.findByText('from old');
    ask('second');
    await screen.findByText('into old');
    expect(bodies(bridge).map((b) => [b.message, b.session_id])).toEqual([
      ['first', undefined],
      ['second', 'old'],
    ]);
    expect(screen.queryByText('too early')).toBeNull();
  });
});
