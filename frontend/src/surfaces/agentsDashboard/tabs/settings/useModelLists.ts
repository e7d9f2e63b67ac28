import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { findProvider } from '../../../../lib/llm-providers';
import { fetchModels, type ModelEntry } from './model-list';
import type { LoadedSettings } from './settings-form';

/**
 * The model list shown for the current provider, which providers are being
 * listed, and `load(settings, forced)`. Lists are cached per provider for the
 * component's life (an empty one too); one request per provider at a time. A
 * list that arrives after `current` moved to another provider is cached, not
 * shown.
 */
export function useModelLists(current: RefObject<LoadedSettings>) {
  const [models, setModels] = useState<readonly ModelEntry[]>([]);
  const [loading, setLoading] = useState<ReadonlySet<string>>(new Set());
  const cache = useRef(new Map<string, readonly ModelEntry[]>());
  const pending = useRef(new Map<string, Promise<readonly ModelEntry[]>>());
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const mark = useCallback((provider: string, on: boolean) => {
    setLoading((now) => {
      const next = new Set(now);
      if (on) next.add(provider);
      else next.delete(provider);
      return next;
    });
  }, []);

  const load = useCallback(
    async ({ provider, form }: LoadedSettings, forced = false): Promise<void> => {
      if (findProvider(provider)?.noList ?? true) {
        setModels([]);
        return;
      }
      const cached = cache.current.get(provider);
      if (cached && !forced) {
        setModels(cached);
        return;
      }
      let request = pending.current.get(provider);
      if (!request) {
        mark(provider, true);
        request = fetchModels(provider, form).then((list) => {
          cache.current.set(provider, list);
          pending.current.delete(provider);
          if (alive.current) mark(provider, false);
          return list;
        });
        pending.current.set(provider, request);
      }
      const list = await request;
      if (alive.current && current.current.provider === provider) setModels(list);
    },
    [current, mark],
  );

  /** Shows what the cache holds for `provider` (nothing when it holds nothing). */
  const showCached = useCallback((provider: string) => {
    setModels(cache.current.get(provider) ?? []);
  }, []);

  return { models, isLoading: (provider: string) => loading.has(provider), load, showCached };
}
