import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../../../platform/api-base';
import { SettingsPage } from './SettingsPage';

const LOCAL = 'http://127.0.0.1:41001';

// The local servers: the stored one, and LM Studio on its own default port once chosen.
const isModelServer = (url: string) =>
  url.startsWith(LOCAL) || url.startsWith('http://127.0.0.1:1234/');

interface Call {
  method: string;
  url: string;
  body: unknown;
}

/** The agent's settings and a local model server, behind fetch; `late` holds the list answer back. */
function stubPeers(stored: Record<string, unknown>, listAnswers: unknown[]) {
  const calls: Call[] = [];
  let release: (() => void) | undefined;
  const held = new Promise<void>((resolve) => {
    release = resolve;
  });
  let holdNext = false;
  vi.stubGlobal('fetch', async (input: string, init?: RequestInit) => {
    const method = init?.method ?? 'GET';
    const body = typeof init?.body === 'string' ? (JSON.parse(init.body) as unknown) : undefined;
    calls.push({ method, url: input, body });
    if (input === `${baseUrl}/api/settings`) {
      if (method === 'POST') return new Response('nope', { status: 500 });
      return new Response(JSON.stringify({ settings: stored }));
    }
    if (isModelServer(input)) {
      if (holdNext) {
        holdNext = false;
        await held;
      }
      return new Response(JSON.stringify(listAnswers.shift() ?? {}));
    }
    throw new TypeError('Failed to fetch');
  });
  return {
    calls,
    listCalls: () => calls.filter((call) => isModelServer(call.url)).length,
    holdNextList: () => {
      holdNext = true;
    },
    release: () => release?.(),
  };
}

const status = () => screen.getByTestId('model-status').textContent;
const provider = () => screen.getByLabelText('Provider');

describe('the Settings page', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('loads a local list at once, caches an empty one, and shows a late list only for its provider', async () => {
    const peers = stubPeers({ LLM_PROVIDER: 'ollama', LLM_URL: `${LOCAL}/v1/chat/completions` }, [
      { models: [] },
      { data: [{ id: 'late-model' }] },
    ]);
    render(<SettingsPage />);
    await waitFor(() => {
      expect(status()).toBe('(click to load)');
    });
    expect(peers.listCalls()).toBe(1);
    fireEvent.click(screen.getByTitle('Browse available models'));
    await screen.findByText('No matches');
    expect(peers.listCalls()).toBe(1);
    fireEvent.click(screen.getByLabelText('Close'));

    // LM Studio's list is held back while the user goes on to OpenAI.
    peers.holdNextList();
    fireEvent.change(provider(), { target: { value: 'lmstudio' } });
    await waitFor(() => {
      expect(status()).toBe('loading…');
    });
    fireEvent.change(provider(), { target: { value: 'openai' } });
    await act(async () => {
      peers.release();
      await Promise.resolve();
    });
    await waitFor(() => {
      expect(status()).toBe('(click to load)');
    });
    expect(screen.queryByText('late-model')).toBeNull();
    // Back on LM Studio the cached late list shows without a new request.
    const before = peers.listCalls();
    fireEvent.change(provider(), { target: { value: 'lmstudio' } });
    await waitFor(() => {
      expect(status()).toBe('1 available');
    });
    expect(peers.listCalls()).toBe(before);
  });

  it('a refused save shows the reply and keeps the form as typed', async () => {
    const peers = stubPeers({ LLM_PROVIDER: 'custom', USER_NAME: 'Ada' }, []);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<SettingsPage />);
    const field = await screen.findByLabelText('Telegram Bot Token');
    expect(field.getAttribute('type')).toBe('password');
    expect(field.getAttribute('autocomplete')).toBe('new-password');
    fireEvent.change(field, { target: { value: '123:abc' } });
    fireEvent.click(screen.getByText('Save Settings'));
    await screen.findByText('Failed to save: Error: nope');
    expect((field as HTMLInputElement).value).toBe('123:abc');
    const saved = peers.calls.find((call) => call.method === 'POST');
    expect(saved?.body).toMatchObject({
      settings: { LLM_PROVIDER: 'custom', TELEGRAM_BOT_TOKEN: '123:abc' },
    });
    const body = saved?.body as { settings: Record<string, string> } | undefined;
    expect(Object.keys(body?.settings ?? {})).not.toContain('USER_NAME');
  });

  it('a failed load leaves every field empty and the default provider', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.stubGlobal('fetch', () => Promise.resolve(new Response('down', { status: 503 })));
    render(<SettingsPage />);
    expect(screen.getByText('Loading…')).toBeTruthy();
    await waitFor(() => {
      expect(screen.getByLabelText<HTMLSelectElement>('Provider').value).toBe('openrouter');
    });
    expect(screen.getByLabelText<HTMLInputElement>('API Endpoint URL').value).toBe('');
    expect(console.error).toHaveBeenCalledWith('Error loading settings:', expect.any(Error));
  });
});
