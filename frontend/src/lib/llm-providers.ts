import { baseUrl } from '../platform/api-base';

// The language-model providers the assistant can use: their ids, names, default
// chat endpoints and how each one lists its models. Every public address a
// provider is reached at stands here and nowhere else.

/** Where a provider's model list comes from and how its reply is read. */
export interface ModelListRule {
  /** Appended to the provider's origin (its public address, or a local server's). */
  path: string;
  /** With an empty key no request is made. */
  needsKey: boolean;
  /** `x-api-key` with a version header instead of a bearer token. */
  anthropicHeaders?: boolean;
  /** The entries: `data` of the reply, the reply itself as a list, or `models`. */
  entries: 'data' | 'list' | 'models';
  /** The entry field that names the model; the id stands in where it is missing. */
  nameField?: 'name' | 'display_name';
  /** `models` entries are named by `name` alone, which is also their id. */
  idField?: 'id' | 'name';
  /** Ids kept: those that begin with one of these (all when absent). */
  idPrefixes?: readonly string[];
  /** Ids dropped: those that contain one of these. */
  idExcludes?: readonly string[];
  /** Only entries whose `type` is "chat". */
  chatOnly?: boolean;
  /** By name in the locale's order, by id in plain text order, or as the reply gives them. */
  order: 'localeName' | 'plain' | 'reply';
  /** A local server: the origin of the endpoint field, else this one. */
  localOrigin?: string;
}

export interface LlmProvider {
  id: string;
  name: string;
  /** The chat endpoint the agent is pointed at when the provider is chosen; empty when none. */
  defaultEndpoint: string;
  /** How the models are listed; none for the providers without a list. */
  list?: ModelListRule;
  /** Shown when the list cannot be had; also the whole list where `list` is absent. */
  builtIn: readonly string[];
  /** The provider takes no key: the key field is hidden and nothing is remembered for it. */
  keyless: boolean;
  /** No model list at all (no browse button). */
  noList: boolean;
  /** The list loads as soon as the provider is chosen or loaded. */
  loadsAtOnce: boolean;
  /** A server on this machine (a note asks to keep it running). */
  local: boolean;
}

/** The provider's own public origins, with no trailing "/". */
export const PROVIDER_ORIGINS = Object.freeze({
  openrouter: 'https://openrouter.ai',
  openai: 'https://api.openai.com',
  anthropic: 'https://api.anthropic.com',
  gemini: 'https://generativelanguage.googleapis.com',
  groq: 'https://api.groq.com',
  xai: 'https://api.x.ai',
  deepseek: 'https://api.deepseek.com',
  mistral: 'https://api.mistral.ai',
  togetherai: 'https://api.together.xyz',
  cerebras: 'https://api.cerebras.ai',
  nvidia: 'https://integrate.api.nvidia.com',
  moonshot: 'https://api.moonshot.ai',
  qwen: 'https://dashscope-intl.aliyuncs.com',
  glm: 'https://open.bigmodel.cn',
  minimax: 'https://api.minimax.io',
  venice: 'https://api.venice.ai',
  cohere: 'https://api.cohere.ai',
  perplexity: 'https://api.perplexity.ai',
  fireworks: 'https://api.fireworks.ai',
  huggingface: 'https://router.huggingface.co',
});

/** Bedrock's regional runtime, for the note that says how to point the endpoint at it. */
export const BEDROCK_RUNTIME_EXAMPLE =
  'https://bedrock-runtime.us-east-1.amazonaws.com/openai/v1/chat/completions';

const OLLAMA_ORIGIN = 'http://127.0.0.1:11434';
const LM_STUDIO_ORIGIN = 'http://127.0.0.1:1234';

const KEYLESS = new Set([
  'ollama',
  'lmstudio',
  'vllm',
  'vertex',
  'bedrock',
  'vercel',
  'cloudflare',
]);
const NO_LIST = new Set(['huggingface', 'litellm', 'vercel', 'cloudflare', 'custom']);
const AT_ONCE = new Set(['openrouter', 'venice', 'ollama', 'lmstudio', 'vllm']);
const LOCAL = new Set(['ollama', 'lmstudio', 'vllm']);

const keyed = (path: string, more: Partial<ModelListRule> = {}): ModelListRule => ({
  path,
  needsKey: true,
  entries: 'data',
  order: 'plain',
  ...more,
});

interface Row {
  id: string;
  name: string;
  endpoint: string;
  list?: ModelListRule;
  builtIn?: readonly string[];
}

const publicAt = (id: keyof typeof PROVIDER_ORIGINS, path: string) =>
  `${PROVIDER_ORIGINS[id]}${path}`;

const ROWS: readonly Row[] = [
  {
    id: 'openrouter',
    name: 'OpenRouter',
    endpoint: publicAt('openrouter', '/api/v1/chat/completions'),
    list: {
      path: '/api/v1/models',
      needsKey: false,
      entries: 'data',
      nameField: 'name',
      order: 'localeName',
    },
  },
  {
    id: 'openai',
    name: 'OpenAI',
    endpoint: publicAt('openai', '/v1/chat/completions'),
    list: keyed('/v1/models', {
      idPrefixes: ['gpt-', 'o1', 'o3', 'o4', 'chatgpt'],
      idExcludes: ['instruct', 'dall-e', 'whisper', 'tts', 'embedding', 'moderation', 'transcribe'],
    }),
    builtIn: [
      'gpt-4.1',
      'gpt-4.1-mini',
      'gpt-4.1-nano',
      'gpt-4o',
      'gpt-4o-mini',
      'o3',
      'o3-mini',
      'o3-pro',
      'o4-mini',
      'o1',
      'o1-pro',
    ],
  },
  {
    id: 'anthropic',
    name: 'Anthropic',
    endpoint: publicAt('anthropic', '/v1/messages'),
    list: keyed('/v1/models', {
      anthropicHeaders: true,
      nameField: 'display_name',
      order: 'reply',
    }),
    builtIn: [
      'claude-opus-4-6',
      'claude-sonnet-4-6',
      'claude-haiku-4-5-20251001',
      'claude-sonnet-4-5-20250929',
      'claude-opus-4-5-20251101',
      'claude-opus-4-1-20250805',
      'claude-sonnet-4-20250514',
      'claude-opus-4-20250514',
      'claude-3-opus-20240229',
      'claude-3-haiku-20240307',
    ],
  },
  {
    id: 'gemini',
    name: 'Google Gemini',
    endpoint: publicAt('gemini', '/v1beta/openai/chat/completions'),
    list: keyed('/v1beta/openai/models', { idPrefixes: ['gemini'] }),
    builtIn: [
      'gemini-2.5-pro',
      'gemini-2.5-flash',
      'gemini-2.5-flash-lite',
      'gemini-2.0-flash',
      'gemini-2.0-flash-lite',
      'gemini-1.5-pro',
      'gemini-1.5-flash',
    ],
  },
  {
    id: 'groq',
    name: 'Groq',
    endpoint: publicAt('groq', '/openai/v1/chat/completions'),
    list: keyed('/openai/v1/models'),
    builtIn: [
      'llama-3.3-70b-versatile',
      'llama3-70b-8192',
      'llama3-8b-8192',
      'meta-llama/llama-4-scout-17b-16e-instruct',
      'deepseek-r1-distill-llama-70b',
      'gemma2-9b-it',
      'compound-beta',
      'compound-beta-mini',
    ],
  },
  {
    id: 'xai',
    name: 'xAI / Grok',
    endpoint: publicAt('xai', '/v1/chat/completions'),
    list: keyed('/v1/models'),
    builtIn: [
      'grok-4',
      'grok-4-0709',
      'grok-3',
      'grok-3-mini',
      'grok-2-1212',
      'grok-2-vision-1212',
    ],
  },
  {
    id: 'deepseek',
    name: 'DeepSeek',
    endpoint: publicAt('deepseek', '/chat/completions'),
    builtIn: ['deepseek-chat', 'deepseek-reasoner'],
  },
  {
    id: 'mistral',
    name: 'Mistral AI',
    endpoint: publicAt('mistral', '/v1/chat/completions'),
    list: keyed('/v1/models', { nameField: 'name', order: 'reply' }),
    builtIn: [
      'mistral-large-latest',
      'mistral-medium-latest',
      'mistral-small-latest',
      'magistral-medium-latest',
      'magistral-small-latest',
      'codestral-latest',
      'devstral-small-2505',
      'open-mistral-nemo',
      'ministral-8b-latest',
      'ministral-3b-latest',
    ],
  },
  {
    id: 'togetherai',
    name: 'Together AI',
    endpoint: publicAt('togetherai', '/v1/chat/completions'),
    list: keyed('/v1/models', {
      entries: 'list',
      chatOnly: true,
      nameField: 'display_name',
      order: 'reply',
    }),
    builtIn: [
      'meta-llama/Llama-3.3-70B-Instruct-Turbo',
      'meta-llama/Llama-4-Scout-17B-16E-Instruct',
      'meta-llama/Meta-Llama-3.1-8B-Instruct-Turbo',
      'deepseek-ai/DeepSeek-R1',
      'deepseek-ai/DeepSeek-V3',
      'Qwen/Qwen2.5-72B-Instruct-Turbo',
      'mistralai/Mixtral-8x7B-Instruct-v0.1',
      'mistralai/Devstral-Small-2505',
      'google/gemma-2-27b-it',
    ],
  },
  {
    id: 'cerebras',
    name: 'Cerebras',
    endpoint: publicAt('cerebras', '/v1/chat/completions'),
    list: keyed('/v1/models'),
    builtIn: [
      'llama3.1-8b',
      'qwen-3-32b',
      'qwen-3-235b-instruct',
      'qwen-3-235b-thinking',
      'gpt-oss-120b',
    ],
  },
  {
    id: 'nvidia',
    name: 'NVIDIA NIM',
    endpoint: publicAt('nvidia', '/v1/chat/completions'),
    list: keyed('/v1/models'),
    builtIn: [
      'meta/llama-3.3-70b-instruct',
      'meta/llama-4-scout-17b-16e-instruct',
      'nvidia/llama-3.1-nemotron-ultra-253b-v1',
      'deepseek-ai/deepseek-r1',
      'microsoft/phi-4',
      'google/gemma-3-27b-it',
      'mistralai/mistral-large-2-instruct',
    ],
  },
  {
    id: 'moonshot',
    name: 'Moonshot / Kimi',
    endpoint: publicAt('moonshot', '/v1/chat/completions'),
    list: keyed('/v1/models'),
    builtIn: ['kimi-k2', 'kimi-k2.5', 'moonshot-v1-8k', 'moonshot-v1-32k', 'moonshot-v1-128k'],
  },
  {
    id: 'qwen',
    name: 'Qwen / DashScope',
    endpoint: publicAt('qwen', '/compatible-mode/v1/chat/completions'),
    list: keyed('/compatible-mode/v1/models'),
    builtIn: [
      'qwen3-max',
      'qwen3-max-preview',
      'qwen3.5-plus',
      'qwen3-coder-plus',
      'qwen3-coder-flash',
      'qwq-plus',
      'qwq-plus-latest',
      'qwen-max',
      'qwen-plus',
      'qwen-turbo',
      'qwen-flash',
      'qwen2.5-72b-instruct',
      'qwen2.5-32b-instruct',
      'qwen2.5-7b-instruct',
    ],
  },
  {
    id: 'glm',
    name: 'GLM / Zhipu AI',
    endpoint: publicAt('glm', '/api/paas/v4/chat/completions'),
    list: keyed('/api/paas/v4/models'),
    builtIn: [
      'glm-4.7',
      'glm-4.7-flash',
      'glm-4.6',
      'glm-4.5',
      'glm-4.5-flash',
      'glm-4-plus',
      'glm-4-air',
      'glm-4-flash',
      'glm-4v',
    ],
  },
  {
    id: 'minimax',
    name: 'MiniMax',
    endpoint: publicAt('minimax', '/v1/chat/completions'),
    list: keyed('/v1/models', { order: 'reply' }),
    builtIn: ['MiniMax-M2', 'MiniMax-M2-Stable', 'MiniMax-M2.1', 'MiniMax-Text-01'],
  },
  {
    id: 'venice',
    name: 'Venice AI',
    endpoint: publicAt('venice', '/api/v1/chat/completions'),
    list: {
      path: '/api/v1/models',
      needsKey: false,
      entries: 'data',
      idExcludes: ['embed'],
      order: 'plain',
    },
    builtIn: [
      'llama-3.3-70b',
      'llama-3.1-405b',
      'mistral-31-24b',
      'qwen-2.5-72b-instruct',
      'deepseek-r1-llama-70b',
      'claude-opus-4-6',
      'claude-sonnet-4-6',
      'glm-4.7-flash',
      'minimax-m2.5',
    ],
  },
  {
    id: 'cohere',
    name: 'Cohere',
    endpoint: publicAt('cohere', '/compatibility/v1/chat/completions'),
    list: keyed('/compatibility/v1/models'),
    builtIn: ['command-a-03-2025', 'command-r-plus', 'command-r', 'command-r7b-12-2024'],
  },
  {
    id: 'perplexity',
    name: 'Perplexity',
    endpoint: publicAt('perplexity', '/chat/completions'),
    builtIn: [
      'sonar',
      'sonar-pro',
      'sonar-reasoning',
      'sonar-reasoning-pro',
      'sonar-deep-research',
      'r1-1776',
    ],
  },
  {
    id: 'fireworks',
    name: 'Fireworks AI',
    endpoint: publicAt('fireworks', '/inference/v1/chat/completions'),
    list: keyed('/inference/v1/models'),
    builtIn: [
      'accounts/fireworks/models/deepseek-v3p2',
      'accounts/fireworks/models/deepseek-r1',
      'accounts/fireworks/models/llama-v3p3-70b-instruct',
      'accounts/fireworks/models/llama-v3p1-8b-instruct',
      'accounts/fireworks/models/qwen3-8b',
      'accounts/fireworks/models/mixtral-8x7b-instruct',
    ],
  },
  {
    id: 'ollama',
    name: 'Ollama (Local)',
    endpoint: `${OLLAMA_ORIGIN}/v1/chat/completions`,
    list: {
      path: '/api/tags',
      needsKey: false,
      entries: 'models',
      idField: 'name',
      order: 'reply',
      localOrigin: OLLAMA_ORIGIN,
    },
  },
  {
    id: 'lmstudio',
    name: 'LM Studio (Local)',
    endpoint: `${LM_STUDIO_ORIGIN}/v1/chat/completions`,
    list: {
      path: '/v1/models',
      needsKey: false,
      entries: 'data',
      order: 'reply',
      localOrigin: LM_STUDIO_ORIGIN,
    },
  },
  {
    id: 'vllm',
    name: 'vLLM (Local)',
    endpoint: `${baseUrl}/v1/chat/completions`,
    list: {
      path: '/v1/models',
      needsKey: false,
      entries: 'data',
      order: 'reply',
      localOrigin: baseUrl,
    },
  },
  { id: 'vertex', name: 'Google Vertex AI', endpoint: '' },
  {
    id: 'bedrock',
    name: 'Amazon Bedrock',
    endpoint: '',
    builtIn: [
      'anthropic.claude-opus-4-6-v1',
      'anthropic.claude-sonnet-4-6',
      'anthropic.claude-haiku-4-5-20251001-v1:0',
      'meta.llama3-3-70b-instruct-v1:0',
      'amazon.nova-pro-v1:0',
      'amazon.nova-lite-v1:0',
      'mistral.mistral-large-2402-v1:0',
    ],
  },
  {
    id: 'huggingface',
    name: 'Hugging Face',
    endpoint: publicAt('huggingface', '/v1/chat/completions'),
  },
  { id: 'litellm', name: 'LiteLLM', endpoint: 'http://0.0.0.0:4000/v1/chat/completions' },
  { id: 'vercel', name: 'Vercel AI Gateway', endpoint: '' },
  { id: 'cloudflare', name: 'Cloudflare AI Gateway', endpoint: '' },
  { id: 'custom', name: 'Custom OpenAI-compatible API', endpoint: '' },
];

/** Every provider, in the order the provider choice lists them. */
export const LLM_PROVIDERS: readonly LlmProvider[] = Object.freeze(
  ROWS.map((row) =>
    Object.freeze({
      id: row.id,
      name: row.name,
      defaultEndpoint: row.endpoint,
      ...(row.list ? { list: Object.freeze(row.list) } : {}),
      builtIn: Object.freeze([...(row.builtIn ?? [])]),
      keyless: KEYLESS.has(row.id),
      noList: NO_LIST.has(row.id),
      loadsAtOnce: AT_ONCE.has(row.id),
      local: LOCAL.has(row.id),
    }),
  ),
);

/** The provider chosen when the agent names none and holds no endpoint. */
export const DEFAULT_PROVIDER_ID = 'openrouter';

const BY_ID = new Map(LLM_PROVIDERS.map((provider) => [provider.id, provider]));

/** The provider with `id`, or undefined for an id no provider has. */
export function findProvider(id: string): LlmProvider | undefined {
  return BY_ID.get(id);
}

/** The public origin of a provider that has one (where its model list is asked for). */
export function publicOrigin(id: string): string | undefined {
  return (PROVIDER_ORIGINS as Readonly<Record<string, string>>)[id];
}
