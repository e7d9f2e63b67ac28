import { useEffect, useState, type ComponentType, type ReactNode } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';

type Loader<P> = () => Promise<{ default: ComponentType<P> }>;

/** A component whose code loads on first use; `preload` fetches it ahead of time. */
export type LazyComponent<P> = ComponentType<P> & { preload: () => Promise<unknown> };

/**
 * A component that loads its code on first render, showing `cover` (or what
 * `cover` makes of its props) meanwhile.
 * Once loaded, every later mount draws it at once. A chunk that fails to load
 * lands in its own `ErrorBoundary`; "Try Again" loads it afresh.
 *
 * The module is awaited by an effect rather than by Suspense: Suspense holds
 * back revealing loaded content on a timer, which would keep the cover up for
 * a frame budget on every first open, and forever in a page whose clock is
 * held still.
 */
export function lazySurface<P extends object>(
  load: Loader<P>,
  cover: ReactNode | ((props: P) => ReactNode),
  { ownBoundary = true }: { ownBoundary?: boolean } = {},
): LazyComponent<P> {
  let loaded: ComponentType<P> | null = null;
  let pending: Promise<ComponentType<P>> | null = null;
  const fetchModule = () =>
    (pending ??= load().then(
      (module) => (loaded = module.default),
      (error: unknown) => {
        pending = null;
        throw error;
      },
    ));

  function Loading({ props }: { props: P }) {
    const [Loaded, setLoaded] = useState<ComponentType<P> | null>(() => loaded);
    const [failure, setFailure] = useState<{ error: unknown } | null>(null);
    useEffect(() => {
      if (Loaded) return;
      let live = true;
      fetchModule().then(
        (component) => {
          if (live) setLoaded(() => component);
        },
        (error: unknown) => {
          if (live) setFailure({ error });
        },
      );
      return () => {
        live = false;
      };
    }, [Loaded]);
    if (failure) throw failure.error;
    if (Loaded) return <Loaded {...props} />;
    return typeof cover === 'function' ? cover(props) : cover;
  }

  // Without a boundary of its own, a failure (the chunk's or the component's) reaches the
  // caller's boundary, whose "Try Again" mounts the loader afresh.
  function LazyInCaller(props: P) {
    return <Loading props={props} />;
  }

  function LazySurface(props: P) {
    // A new attempt after "Try Again" mounts the loader afresh.
    const [attempt, setAttempt] = useState(0);
    return (
      <ErrorBoundary
        onReset={() => {
          setAttempt((n) => n + 1);
        }}
      >
        <Loading key={attempt} props={props} />
      </ErrorBoundary>
    );
  }
  return Object.assign(ownBoundary ? LazySurface : LazyInCaller, { preload: fetchModule });
}
