import { useEffect, useMemo } from 'react';

interface Disposable {
  dispose(): void;
}

/**
 * The value `make` builds for `key`, built again only when `key` changes. The value it replaces,
 * and the last one when the component goes, is disposed as soon as that is committed, so GPU
 * buffers never outlive their entity.
 */
export function useKept<T extends Disposable | null>(key: string, make: () => T): T {
  // `make` reads only what `key` describes.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const value = useMemo(() => make(), [key]);
  useEffect(
    () => () => {
      value?.dispose();
    },
    [value],
  );
  return value;
}
