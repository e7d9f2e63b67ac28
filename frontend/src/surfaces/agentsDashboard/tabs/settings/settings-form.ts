import {
  DEFAULT_PROVIDER_ID,
  findProvider,
  LLM_PROVIDERS,
  type LlmProvider,
} from '../../../../lib/llm-providers';
import { isPlainObject } from '../../../../lib/plain-object';
import { EMPTY_FORM, SETTINGS_KEYS, type SettingsForm } from './settings-keys';

// What the Settings page makes of the agent's settings, and what it sends back:
// pure functions over the form, so each rule is checked without a page.

/** The agent's settings as texts: a reply that is not an object is empty, a value that is not a text absent. */
export type StoredSettings = Readonly<Record<string, string>>;

/** Reads the `settings` of a GET /api/settings reply; never throws. */
export function readStoredSettings(reply: unknown): StoredSettings {
  const settings = isPlainObject(reply) ? reply.settings : undefined;
  if (!isPlainObject(settings)) return {};
  return Object.fromEntries(
    Object.entries(settings).filter(
      (entry): entry is [string, string] => typeof entry[1] === 'string',
    ),
  );
}

/** Provider ids → the key remembered for each. */
export type RememberedKeys = Readonly<Record<string, string>>;

const LOCAL_PORTS: Readonly<Record<string, string>> = { '11434': 'ollama', '1234': 'lmstudio' };

function portOf(address: string): string | undefined {
  try {
    return new URL(address).port;
  } catch {
    return undefined;
  }
}

/**
 * The provider an endpoint belongs to: none gives the default provider, a
 * provider's own default endpoint gives that provider, a server on port 11434
 * or 1234 the local provider that listens there by default, anything else the
 * custom one. The port is read from the address, so "…:12345/…" is custom.
 */
export function inferProvider(address: string): string {
  if (address === '') return DEFAULT_PROVIDER_ID;
  const owner = LLM_PROVIDERS.find(
    (provider) => provider.id !== 'custom' && provider.defaultEndpoint === address,
  );
  if (owner) return owner.id;
  return LOCAL_PORTS[portOf(address) ?? ''] ?? 'custom';
}

/** A provider that needs a key (one with a key field). */
export const needsKey = (id: string) => !(findProvider(id)?.keyless ?? false);

/**
 * The keys stored per provider (`LLM_API_KEY_<ID>`), and the stored key for
 * the chosen provider when it needs one and has none of its own.
 */
export function rememberedKeys(stored: StoredSettings, provider: string): RememberedKeys {
  const keys: Record<string, string> = {};
  const prefix = 'LLM_API_KEY_';
  for (const [name, value] of Object.entries(stored)) {
    if (name.startsWith(prefix) && name.length > prefix.length && value !== '') {
      keys[name.slice(prefix.length).toLowerCase()] = value;
    }
  }
  const current = stored.LLM_API_KEY ?? '';
  if (current !== '' && keys[provider] === undefined && needsKey(provider))
    keys[provider] = current;
  return keys;
}

/** What a page just loaded shows: the chosen provider, its form and the keys it remembers. */
export interface LoadedSettings {
  provider: string;
  form: SettingsForm;
  remembered: RememberedKeys;
}

// A model stored for the agent's own local-server client carries this prefix; the form shows the bare name.
const LOCAL_MODEL_PREFIX = 'ollama/';

/** The page's state from the agent's stored settings. */
export function loadSettings(stored: StoredSettings): LoadedSettings {
  const named = stored.LLM_PROVIDER ?? '';
  const provider = named !== '' ? named : inferProvider(stored.LLM_URL ?? '');
  const form: Record<string, string> = {};
  for (const { key, fallback } of SETTINGS_KEYS) {
    const value = stored[key];
    form[key] = value !== undefined && value !== '' ? value : fallback;
  }
  form.LLM_API_KEY = stored.LLM_API_KEY ?? '';
  const model = stored.LLM_MODEL ?? '';
  form.LLM_MODEL = model.startsWith(LOCAL_MODEL_PREFIX)
    ? model.slice(LOCAL_MODEL_PREFIX.length)
    : model;
  const url = stored.LLM_URL ?? '';
  form.LLM_URL = url !== '' ? url : (findProvider(provider)?.defaultEndpoint ?? '');
  return { provider, form, remembered: rememberedKeys(stored, provider) };
}

/** The page's state after the user chose `next` in place of `current`. */
export function switchProvider(current: LoadedSettings, next: string): LoadedSettings {
  const remembered: Record<string, string> = { ...current.remembered };
  const typed = (current.form.LLM_API_KEY ?? '').trim();
  if (typed !== '' && needsKey(current.provider)) remembered[current.provider] = typed;
  const target: LlmProvider | undefined = findProvider(next);
  const endpoint = target?.defaultEndpoint ?? '';
  const url = endpoint !== '' || next !== 'custom' ? endpoint : (current.form.LLM_URL ?? '');
  const key = needsKey(next) ? (remembered[next] ?? '') : '';
  return {
    provider: next,
    form: { ...current.form, LLM_URL: url, LLM_API_KEY: key },
    remembered,
  };
}

/**
 * The body of POST /api/settings: the provider, the key and endpoint as
 * typed, the model trimmed, then the other keys in table order.
 */
export function saveBody(
  provider: string,
  form: SettingsForm,
): { settings: Record<string, string> } {
  const settings: Record<string, string> = {
    LLM_PROVIDER: provider,
    LLM_API_KEY: form.LLM_API_KEY ?? '',
    LLM_URL: form.LLM_URL ?? '',
    LLM_MODEL: (form.LLM_MODEL ?? '').trim(),
  };
  for (const { key } of SETTINGS_KEYS) {
    if (!(key in settings)) settings[key] = form[key] ?? '';
  }
  return { settings };
}

/** The remembered keys after a save of `provider` with `form`. */
export function rememberAfterSave(
  remembered: RememberedKeys,
  provider: string,
  form: SettingsForm,
): RememberedKeys {
  const key = (form.LLM_API_KEY ?? '').trim();
  return key !== '' && needsKey(provider) ? { ...remembered, [provider]: key } : remembered;
}

/** The page before (or without) a successful load. */
export const UNLOADED: LoadedSettings = Object.freeze({
  provider: DEFAULT_PROVIDER_ID,
  form: EMPTY_FORM,
  remembered: {},
});
