import { describe, expect, it } from 'vitest';
import { LLM_PROVIDERS } from '../../../../lib/llm-providers';
import { baseUrl } from '../../../../platform/api-base';
import { SETTINGS_KEYS } from './settings-keys';
import {
  inferProvider,
  loadSettings,
  readStoredSettings,
  saveBody,
  switchProvider,
  type LoadedSettings,
} from './settings-form';

describe('the provider an endpoint belongs to', () => {
  it.each([
    ['', 'openrouter'],
    ['http://127.0.0.1:11434/v1/chat/completions', 'ollama'],
    ['http://192.168.1.9:11434/v1/chat/completions', 'ollama'],
    ['http://127.0.0.1:1234/v1/chat/completions', 'lmstudio'],
    ['http://127.0.0.1:12345/v1/chat/completions', 'custom'],
    ['http://127.0.0.1:4321/api/11434/x', 'custom'],
    [`${baseUrl}/v1/chat/completions`, 'vllm'],
    ['https://example.net/v1/chat/completions', 'custom'],
    ['not an address 1234', 'custom'],
  ])('%j → %s', (address, provider) => {
    expect(inferProvider(address)).toBe(provider);
  });

  it('each default endpoint gives its own provider', () => {
    for (const provider of LLM_PROVIDERS) {
      if (provider.defaultEndpoint === '' || provider.id === 'custom') continue;
      expect(inferProvider(provider.defaultEndpoint), provider.id).toBe(provider.id);
    }
  });
});

describe('loading the stored settings', () => {
  it('fills the form: the local-server prefix dropped, defaults where nothing is stored', () => {
    const loaded = loadSettings({
      LLM_URL: 'http://127.0.0.1:11434/v1/chat/completions',
      LLM_MODEL: 'ollama/llama3.2:latest',
      SMTP_USER: 'ada@example.com',
    });
    expect(loaded.provider).toBe('ollama');
    expect(loaded.form.LLM_MODEL).toBe('llama3.2:latest');
    expect(loaded.form.VERTEX_LOCATION).toBe('us-central1');
    expect(loaded.form.BLUEBUBBLES_URL).toBe('http://localhost:1234');
    expect(loaded.form.SMTP_USER).toBe('ada@example.com');
    expect(Object.keys(loaded.form)).toEqual(SETTINGS_KEYS.map(({ key }) => key));
  });

  it('remembers a key per provider and the current key for a provider that needs one', () => {
    const loaded = loadSettings({
      LLM_PROVIDER: 'openai',
      LLM_API_KEY: 'sk-current',
      LLM_API_KEY_GROQ: 'gsk-groq',
      LLM_API_KEY_XAI: '',
    });
    expect(loaded.remembered).toEqual({ groq: 'gsk-groq', openai: 'sk-current' });
    expect(loaded.form.LLM_URL).toBe(LLM_PROVIDERS.find((p) => p.id === 'openai')?.defaultEndpoint);
    // A provider without key remembers nothing of the stored key.
    expect(loadSettings({ LLM_PROVIDER: 'ollama', LLM_API_KEY: 'x' }).remembered).toEqual({});
  });

  it.each<[string, unknown]>([
    ['no reply', undefined],
    ['a list', [1, 2]],
    ['settings a list', { settings: ['LLM_URL'] }],
    ['settings a text', { settings: 'x' }],
    ['settings null', { settings: null }],
  ])('a reply of the wrong shape (%s) reads as empty', (_what, reply) => {
    expect(readStoredSettings(reply)).toEqual({});
    expect(loadSettings(readStoredSettings(reply)).provider).toBe('openrouter');
  });

  it('values that are not texts count as absent', () => {
    const stored = readStoredSettings({
      settings: { LLM_URL: 11434, LLM_MODEL: { name: 'x' }, LLM_PROVIDER: null, SMTP_USER: 'a' },
    });
    expect(stored).toEqual({ SMTP_USER: 'a' });
    const loaded = loadSettings(stored);
    expect(loaded.provider).toBe('openrouter');
    expect(loaded.form.LLM_MODEL).toBe('');
  });
});

describe('choosing another provider', () => {
  const start = (over: Record<string, string>, provider = 'openai'): LoadedSettings => {
    const loaded = loadSettings({ LLM_PROVIDER: provider });
    return { ...loaded, form: { ...loaded.form, ...over } };
  };

  it('hides and empties the key for a provider without one, and brings it back', () => {
    const typed = start({ LLM_API_KEY: '  sk-typed  ' });
    const local = switchProvider(typed, 'ollama');
    expect(local.form.LLM_API_KEY).toBe('');
    expect(local.form.LLM_URL).toBe('http://127.0.0.1:11434/v1/chat/completions');
    const back = switchProvider(local, 'openai');
    expect(back.form.LLM_API_KEY).toBe('sk-typed');
    // A keyed provider with nothing remembered starts empty.
    expect(switchProvider(back, 'groq').form.LLM_API_KEY).toBe('');
  });

  it('custom keeps the endpoint; a provider without a default empties it; the model stays', () => {
    const typed = start({ LLM_URL: 'http://10.0.0.2:9000/v1/chat/completions', LLM_MODEL: 'm1' });
    const custom = switchProvider(typed, 'custom');
    expect(custom.form.LLM_URL).toBe('http://10.0.0.2:9000/v1/chat/completions');
    expect(custom.form.LLM_MODEL).toBe('m1');
    expect(switchProvider(custom, 'vertex').form.LLM_URL).toBe('');
  });
});

describe('the save body', () => {
  it('sends the provider, key, endpoint and trimmed model first, then the table order', () => {
    const loaded = loadSettings({ LLM_PROVIDER: 'groq' });
    const form = { ...loaded.form, LLM_API_KEY: ' k ', LLM_MODEL: '  m  ', LLM_URL: ' u ' };
    const { settings } = saveBody('groq', form);
    const rest = SETTINGS_KEYS.map(({ key }) => key).filter(
      (key) => !['LLM_API_KEY', 'LLM_URL', 'LLM_MODEL'].includes(key),
    );
    expect(Object.keys(settings)).toEqual([
      'LLM_PROVIDER',
      'LLM_API_KEY',
      'LLM_URL',
      'LLM_MODEL',
      ...rest,
    ]);
    expect(rest).toHaveLength(17);
    expect(settings).toMatchObject({
      LLM_PROVIDER: 'groq',
      LLM_API_KEY: ' k ',
      LLM_URL: ' u ',
      LLM_MODEL: 'm',
    });
  });
});
