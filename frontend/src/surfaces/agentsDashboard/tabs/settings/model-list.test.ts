import { afterEach, describe, expect, it, vi } from 'vitest';
import { findProvider } from '../../../../lib/llm-providers';
import { fetchModels, modelListRequest, readModelList, type ModelEntry } from './model-list';
import { EMPTY_FORM } from './settings-keys';

const rule = (id: string) => {
  const found = findProvider(id)?.list;
  if (!found) throw new Error(`${id} has no list rule`);
  return found;
};

const ids = (models: ModelEntry[] | undefined) => models?.map((model) => model.id);

describe('reading a provider list', () => {
  it.each<[string, unknown, string[]]>([
    [
      'openai: chat families only, plain order',
      {
        data: [
          { id: 'o3-mini' },
          { id: 'gpt-4o' },
          { id: 'gpt-3.5-turbo-instruct' },
          { id: 'dall-e-3' },
          { id: 'text-embedding-3' },
          { id: 'chatgpt-4o-latest' },
          { id: 'gpt-4o-transcribe' },
          { id: 'o1' },
          { id: 'babbage-002' },
        ],
      },
      ['chatgpt-4o-latest', 'gpt-4o', 'o1', 'o3-mini'],
    ],
    [
      'gemini: ids that begin with gemini',
      { data: [{ id: 'gemini-2.5-pro' }, { id: 'models/embedding' }, { id: 'gemini-1.5' }] },
      ['gemini-1.5', 'gemini-2.5-pro'],
    ],
    [
      'venice: without embeddings',
      { data: [{ id: 'b' }, { id: 'text-embed-1' }, { id: 'a' }] },
      ['a', 'b'],
    ],
    [
      'togetherai: a bare list of chat entries, reply order',
      [
        { id: 'z', type: 'chat', display_name: 'Zed' },
        { id: 'img', type: 'image' },
        { id: 'a', type: 'chat' },
      ],
      ['z', 'a'],
    ],
    ['minimax: reply order', { data: [{ id: 'b' }, { id: 'a' }] }, ['b', 'a']],
    [
      'ollama: models named by name',
      { models: [{ name: 'llama3.2:latest' }, { model: 'x' }, { name: 'qwen3:8b' }] },
      ['llama3.2:latest', 'qwen3:8b'],
    ],
  ])('%s', (what, reply, want) => {
    expect(ids(readModelList(rule(what.split(':')[0] ?? ''), reply))).toEqual(want);
  });

  it('names by the name field where there is one, sorted by it for openrouter', () => {
    const models = readModelList(rule('openrouter'), {
      data: [{ id: 'b/1', name: 'Zeta' }, { id: 'a/1' }, { id: 'c/1', name: 'Alpha' }],
    });
    expect(models).toEqual([
      { id: 'a/1', name: 'a/1' },
      { id: 'c/1', name: 'Alpha' },
      { id: 'b/1', name: 'Zeta' },
    ]);
    expect(
      readModelList(rule('anthropic'), { data: [{ id: 'c', display_name: 'Claude' }] }),
    ).toEqual([{ id: 'c', name: 'Claude' }]);
  });

  it.each<[string, unknown]>([
    ['no data', {}],
    ['data a text', { data: 'gpt-4o' }],
    ['a list where an object is read', [{ id: 'gpt-4o' }]],
    ['null', null],
  ])('a reply of the wrong shape (%s) gives nothing', (_what, reply) => {
    expect(readModelList(rule('openai'), reply)).toBeUndefined();
  });

  it('skips entries without a text id', () => {
    const reply = { data: [null, 'gpt-x', { id: 5 }, { id: '' }, { id: 'gpt-4o', name: 7 }] };
    expect(readModelList(rule('mistral'), reply)).toEqual([{ id: 'gpt-4o', name: 'gpt-4o' }]);
  });
});

describe('asking a provider', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('keyed requests carry the bearer token, the trimmed key; anthropic its version header', () => {
    const form = { ...EMPTY_FORM, LLM_API_KEY: '  sk-1 ' };
    expect(modelListRequest('groq', form)?.headers).toEqual({ Authorization: 'Bearer sk-1' });
    expect(modelListRequest('anthropic', form)?.headers).toEqual({
      'x-api-key': 'sk-1',
      'anthropic-version': '2023-06-01',
    });
    expect(modelListRequest('openrouter', EMPTY_FORM)?.headers).toEqual({});
  });

  it('a local server is asked at the origin of the endpoint field, else its own port', () => {
    const form = { ...EMPTY_FORM, LLM_URL: 'http://127.0.0.1:40123/v1/chat/completions' };
    expect(modelListRequest('ollama', form)?.url).toBe('http://127.0.0.1:40123/api/tags');
    expect(modelListRequest('lmstudio', { ...EMPTY_FORM, LLM_URL: 'nonsense' })?.url).toBe(
      'http://127.0.0.1:1234/v1/models',
    );
  });

  it('no key, no list or a built-in-only provider: the built-in list and no request', async () => {
    const fetch = vi.fn();
    vi.stubGlobal('fetch', fetch);
    expect(ids(await fetchModels('openai', EMPTY_FORM))?.[0]).toBe('gpt-4.1');
    expect(ids(await fetchModels('deepseek', EMPTY_FORM))).toEqual([
      'deepseek-chat',
      'deepseek-reasoner',
    ]);
    expect(await fetchModels('vertex', EMPTY_FORM)).toEqual([]);
    expect(fetch).not.toHaveBeenCalled();
  });

  it.each<[string, () => Promise<Response>]>([
    ['a refused reply', () => Promise.resolve(new Response('no', { status: 401 }))],
    ['a reply that is not JSON', () => Promise.resolve(new Response('<html>'))],
    ['a reply of the wrong shape', () => Promise.resolve(new Response('{"data":{}}'))],
    ['a failed request', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('%s gives the built-in list', async (_what, answer) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.stubGlobal('fetch', answer);
    const models = await fetchModels('xai', { ...EMPTY_FORM, LLM_API_KEY: 'k' });
    expect(ids(models)).toEqual(findProvider('xai')?.builtIn);
  });
});
