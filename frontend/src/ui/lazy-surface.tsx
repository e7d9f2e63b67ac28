import { lazy, Suspense, useState, type ComponentType, type ReactNode } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';

type Loader<P> = () => Promise<{ default: ComponentType<P> }>;

/**
 * A component that loads its code on first render, showing `cover` meanwhile.
 * A chunk that fails to load lands in its own `ErrorBoundary`; "Try Again"
 * loads it afresh (a lazy component keeps its failure, so a new one is made).
 */
export function lazySurface<P extends object>(load: Loader<P>, cover: ReactNode): ComponentType<P> {
  function LazySurface(props: P) {
    const [Loaded, setLoaded] = useState(() => lazy(load));
    return (
      <ErrorBoundary
        onReset={() => {
          setLoaded(() => lazy(load));
        }}
      >
        <Suspense fallback={cover}>
          <Loaded {...props} />
        </Suspense>
      </ErrorBoundary>
    );
  }
  return LazySurface;
}
