import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { desktopStore, resetDesktop, spawnWidget } from '../../desktop/desktop-store';
import { DesktopWidget } from '../../desktop/DesktopWidget';
import { askLlm } from './ask-llm';
import './register';
import { GREETING, LlmChatWidget } from './LlmChatWidget';

vi.mock('../../platform/api-fetch', () => ({ apiFetch: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });

function deferred() {
  let settle: (response: Response) => void = () => undefined;
  const promise = new Promise<Response>((resolve) => {
    settle = resolve;
  });
  return { promise, settle };
}

beforeEach(() => {
  fetchMock.mockReset();
});

describe('askLlm', () => {
  it.each<[string, () => Promise<Response>, string]>([
    ['an answer', () => Promise.resolve(json({ response: 'Hi there' })), 'Hi there'],
    ['no response field', () => Promise.resolve(json({})), "I didn't get that."],
    ['an empty response', () => Promise.resolve(json({ response: '' })), "I didn't get that."],
    ['a body that is not JSON', () => Promise.resolve(new Response('ok')), "I didn't get that."],
    ['a 500', () => Promise.resolve(json({ response: 'x' }, 500)), 'Error: Server failed.'],
    [
      'a failed request',
      () => Promise.reject(new TypeError('Failed to fetch')),
      'Connection error: Failed to fetch',
    ],
  ])('turns %s into %j', async (_name, answer, text) => {
    fetchMock.mockImplementation(answer);
    expect(await askLlm('hello')).toBe(text);
    const [url, init] = fetchMock.mock.calls[0] ?? [];
    expect(url).toBe(`${baseUrl}/api/llm`);
    expect(init?.method).toBe('POST');
    expect(JSON.parse(init?.body as string)).toEqual({ prompt: 'hello', model: 'llama3.2:latest' });
  });
});

describe('LlmChatWidget', () => {
  const bubbles = () => screen.getAllByTestId('chat-bubble').map((b) => b.textContent);
  const ask = (text: string) => {
    fireEvent.change(screen.getByPlaceholderText('Ask anything...'), { target: { value: text } });
    fireEvent.keyDown(screen.getByPlaceholderText('Ask anything...'), { key: 'Enter' });
  };

  it('keeps typing while any question waits and appends answers as they arrive', async () => {
    const first = deferred();
    const second = deferred();
    fetchMock.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    render(<LlmChatWidget node={{ type: 'llm_chat' }} />);
    ask('   ');
    expect(fetchMock).not.toHaveBeenCalled();
    ask('one');
    ask('two');
    expect(screen.getByTestId('chat-typing').textContent).toBe('Tarni is typing...');

    await act(async () => {
      second.settle(json({ response: 'answer two' }));
      await second.promise;
    });
    expect(screen.getByTestId('chat-typing')).toBeTruthy();
    await act(async () => {
      first.settle(json({ response: '<b>answer one</b>' }));
      await first.promise;
    });
    expect(screen.queryByTestId('chat-typing')).toBeNull();
    expect(bubbles()).toEqual([GREETING, 'one', 'two', 'answer two', '<b>answer one</b>']);
    expect(screen.getAllByTestId('chat-bubble')[4]?.querySelector('b')).toBeNull();
  });
});

describe('an llm_chat the agent sent', () => {
  it('closes the widget it is drawn in with its header cross', () => {
    resetDesktop();
    spawnWidget('chat', { components: [{ type: 'llm_chat' }] });
    const widget = desktopStore.get().workspaces[0]?.widgets[0];
    if (!widget) throw new Error('no widget');
    render(<DesktopWidget widget={widget} />);
    // The chat's own header cross, not the frame's.
    const content = screen.getByTestId('generated-content');
    fireEvent.click(within(content).getByRole('button', { name: 'Close' }));
    expect(desktopStore.get().workspaces[0]?.widgets).toEqual([]);
  });
});
