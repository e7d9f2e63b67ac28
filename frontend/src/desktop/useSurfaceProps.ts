import { useRef } from 'react';
import { useStore } from '../lib/store';
import type { SurfaceId, SurfaceProps } from '../surfaces/surface-contract';
import { firstRunStore } from '../first-run/first-run-store';
import { desktopStore } from './desktop-store';
import { surfaceProps } from './surface-registry';

type Props = Readonly<Record<string, unknown>>;

// Props built afresh from unchanged state hold equal values; one level of
// plain objects is compared too, so the surface re-renders only on a change.
function sameValue(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) || Array.isArray(b)) return false;
  const left = Object.entries(a);
  return (
    left.length === Object.keys(b).length &&
    left.every(([key, value]) => Object.is(value, (b as Props)[key]))
  );
}

/** Whether two props objects hold the same values, each at most one plain object deep. */
export function sameProps(left: object, right: object): boolean {
  const a = left as Props;
  const b = right as Props;
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => sameValue(a[key], b[key]));
}

/** The props surface `id` is handed now; the same object while they stay equal. */
export function useSurfaceProps<K extends SurfaceId>(id: K): SurfaceProps<K> {
  const last = useRef<SurfaceProps<K> | null>(null);
  // The wizard lies over every surface; a row may read it (the browser hides under it).
  useStore(firstRunStore, (s) => s.wizard);
  return useStore(desktopStore, (state) => {
    const next = surfaceProps(id, state);
    if (last.current && sameProps(last.current, next)) return last.current;
    last.current = next;
    return next;
  });
}
