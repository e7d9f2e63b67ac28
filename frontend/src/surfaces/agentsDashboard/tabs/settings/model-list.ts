import { findProvider, publicOrigin, type ModelListRule } from '../../../../lib/llm-providers';
import { isPlainObject } from '../../../../lib/plain-object';
import { withTimeLimit } from '../../../../lib/time-limit';
import { apiFetch } from '../../../../platform/api-fetch';
import type { SettingsForm } from './settings-keys';

/** One model a provider offers. */
export interface ModelEntry {
  id: string;
  name: string;
}

/**
 * How long one provider's list may take. A provider that does not answer in
 * this time leaves the built-in list, so a hung server never keeps the field
 * waiting.
 */
export const MODEL_LIST_LIMIT_MS = 15_000;

const ANTHROPIC_VERSION = '2023-06-01';

/** The origin of an address: scheme, "//", host, ":" and its port (empty when it names none). */
export function originOf(address: string): string | undefined {
  try {
    const url = new URL(address);
    if (url.host === '') return undefined;
    return `${url.protocol}//${url.hostname}:${url.port}`;
  } catch {
    return undefined;
  }
}

const builtInList = (id: string): ModelEntry[] =>
  (findProvider(id)?.builtIn ?? []).map((name) => ({ id: name, name }));

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);

/** The entries of a reply as the rule reads them; undefined when the reply has the wrong shape. */
export function readModelList(rule: ModelListRule, reply: unknown): ModelEntry[] | undefined {
  const raw =
    rule.entries === 'list' ? reply : isPlainObject(reply) ? reply[rule.entries] : undefined;
  if (!Array.isArray(raw)) return undefined;
  const idField = rule.idField ?? 'id';
  const models: ModelEntry[] = [];
  for (const entry of raw) {
    if (!isPlainObject(entry)) continue;
    const id = text(entry[idField]);
    if (id === undefined || id === '') continue;
    if (rule.chatOnly && entry.type !== 'chat') continue;
    if (rule.idPrefixes && !rule.idPrefixes.some((prefix) => id.startsWith(prefix))) continue;
    if (rule.idExcludes?.some((part) => id.includes(part))) continue;
    const name = rule.nameField ? text(entry[rule.nameField]) : undefined;
    models.push({ id, name: name !== undefined && name !== '' ? name : id });
  }
  if (rule.order === 'localeName') models.sort((a, b) => a.name.localeCompare(b.name));
  if (rule.order === 'plain') models.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  return models;
}

/** The request for a provider's list, or undefined when none is to be made. */
export function modelListRequest(
  providerId: string,
  form: SettingsForm,
): { url: string; headers: Record<string, string> } | undefined {
  const rule = findProvider(providerId)?.list;
  if (!rule) return undefined;
  const key = (form.LLM_API_KEY ?? '').trim();
  if (rule.needsKey && key === '') return undefined;
  const origin = rule.localOrigin
    ? (originOf(form.LLM_URL ?? '') ?? rule.localOrigin)
    : publicOrigin(providerId);
  if (origin === undefined) return undefined;
  const headers: Record<string, string> = {};
  if (rule.anthropicHeaders) {
    headers['x-api-key'] = key;
    headers['anthropic-version'] = ANTHROPIC_VERSION;
  } else if (rule.needsKey) {
    headers.Authorization = `Bearer ${key}`;
  }
  return { url: `${origin}${rule.path}`, headers };
}

/**
 * The provider's models: its own list where it can be had, else its built-in
 * list (none for most). Never rejects: no key, no request for the provider, a
 * refused or late reply or one of the wrong shape give the built-in list.
 */
export async function fetchModels(providerId: string, form: SettingsForm): Promise<ModelEntry[]> {
  const rule = findProvider(providerId)?.list;
  const request = modelListRequest(providerId, form);
  if (!rule || !request) return builtInList(providerId);
  try {
    const reply = await withTimeLimit(
      `the model list of ${providerId}`,
      MODEL_LIST_LIMIT_MS,
      async (signal) => {
        const response = await apiFetch(request.url, { headers: request.headers, signal });
        if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
        return (await response.json()) as unknown;
      },
    );
    return readModelList(rule, reply) ?? builtInList(providerId);
  } catch (error) {
    console.error(`[ModelFetch] ${providerId}:`, error);
    return builtInList(providerId);
  }
}
