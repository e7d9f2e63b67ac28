import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { resetChatHandle, withChat } from '../../desktop/chat-handle';
import { clearUiContext } from '../../lib/ui-context';
import { installFakeBridge, type FakeBridge } from '../../test-support/fake-bridge';
import { RevedEvevDashboard } from './RevedEvevDashboard';

const data = (event: unknown) => `data: ${JSON.stringify(event)}\n`;

// The shell's stream forwarding, answering each question with the next script.
function scriptedShell(scripts: string[][]): FakeBridge {
  return installFakeBridge({
    proxy_http_stream: (args) => {
      const channel = args.onChunk as { onmessage: (piece: string) => void };
      for (const piece of scripts.shift() ?? [data({ chunk: 'ok' })]) channel.onmessage(piece);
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
    render(<RevedEvevDashboard onClose={() => undefined} />);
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
    render(<RevedEvevDashboard onClose={() => undefined} />);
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
    render(<RevedEvevDashboard onClose={() => undefined} />);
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
    render(<RevedEvevDashboard onClose={() => undefined} />);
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
