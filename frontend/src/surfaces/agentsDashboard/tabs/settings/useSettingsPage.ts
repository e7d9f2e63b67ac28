import { useCallback, useEffect, useRef, useState } from 'react';
import { findProvider } from '../../../../lib/llm-providers';
import { withTimeLimit } from '../../../../lib/time-limit';
import { baseUrl } from '../../../../platform/api-base';
import { apiFetch } from '../../../../platform/api-fetch';
import { useToast } from '../../../../ui/useToast';
import {
  loadSettings,
  readStoredSettings,
  rememberAfterSave,
  saveBody,
  switchProvider,
  UNLOADED,
  type LoadedSettings,
} from './settings-form';
import { useModelLists } from './useModelLists';

/**
 * How long loading or saving the settings may take. The agent answers at
 * once; past this the page shows its defaults (load) or the failure (save)
 * rather than a spinner that never ends.
 */
export const SETTINGS_REQUEST_LIMIT_MS = 15_000;

/** Each notice of the page stays this long; a newer one replaces it with its own full time. */
export const SETTINGS_TOAST_MS = 3_500;

const SETTINGS_URL = `${baseUrl}/api/settings`;

async function requestSettings(): Promise<unknown> {
  return withTimeLimit('loading the settings', SETTINGS_REQUEST_LIMIT_MS, async (signal) => {
    const response = await apiFetch(SETTINGS_URL, { signal });
    if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
    return (await response.json()) as unknown;
  });
}

async function postSettings(body: unknown): Promise<void> {
  await withTimeLimit('saving the settings', SETTINGS_REQUEST_LIMIT_MS, async (signal) => {
    const response = await apiFetch(SETTINGS_URL, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      signal,
    });
    if (!response.ok) throw new Error(await response.text());
  });
}

/**
 * The Settings page's state and actions: the loaded form and provider, the
 * model lists, saving and the notice. Nothing is kept beyond the page.
 */
export function useSettingsPage() {
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [state, setState] = useState<LoadedSettings>(UNLOADED);
  const [toast, showToast] = useToast(SETTINGS_TOAST_MS);
  // What handlers read when they run, kept beside the rendered state.
  const current = useRef<LoadedSettings>(UNLOADED);
  const alive = useRef(true);
  const lists = useModelLists(current);
  const { load: loadModels, showCached } = lists;

  const update = useCallback((next: LoadedSettings) => {
    current.current = next;
    setState(next);
  }, []);

  useEffect(() => {
    alive.current = true;
    void (async () => {
      let loaded: LoadedSettings | undefined;
      try {
        loaded = loadSettings(readStoredSettings(await requestSettings()));
      } catch (error) {
        console.error('Error loading settings:', error);
      }
      if (!alive.current) return;
      if (loaded) {
        update(loaded);
        if (findProvider(loaded.provider)?.loadsAtOnce) void loadModels(loaded);
      }
      setLoading(false);
    })();
    return () => {
      alive.current = false;
    };
  }, [loadModels, update]);

  const setField = useCallback(
    (key: string, value: string) => {
      const now = current.current;
      update({ ...now, form: { ...now.form, [key]: value } });
    },
    [update],
  );

  const chooseProvider = useCallback(
    (id: string) => {
      const next = switchProvider(current.current, id);
      update(next);
      showCached(id);
      if (findProvider(id)?.loadsAtOnce) void loadModels(next);
    },
    [loadModels, showCached, update],
  );

  /** Loads the list (from the cache when it has one); resolves when it is shown. */
  const browse = useCallback(() => loadModels(current.current), [loadModels]);

  const save = useCallback(async () => {
    const { provider, form } = current.current;
    setSaving(true);
    try {
      await postSettings(saveBody(provider, form));
      if (!alive.current) return;
      const now = current.current;
      update({ ...now, remembered: rememberAfterSave(now.remembered, provider, form) });
      showToast('Settings saved. LLM provider updated immediately.', false);
    } catch (error) {
      if (alive.current) showToast(`Failed to save: ${String(error)}`, true);
    } finally {
      if (alive.current) setSaving(false);
    }
  }, [showToast, update]);

  return {
    loading,
    saving,
    provider: state.provider,
    form: state.form,
    models: lists.models,
    listLoading: lists.isLoading(state.provider),
    toast,
    setField,
    chooseProvider,
    browse,
    save,
  };
}
