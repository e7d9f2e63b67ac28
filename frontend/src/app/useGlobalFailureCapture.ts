import { useEffect } from 'react';
import { recordFailure } from '../lib/render-telemetry';

/**
 * While mounted, hands every failure that nothing else caught (an unhandled
 * promise rejection, an uncaught error) to render telemetry. Returns nothing.
 */
export function useGlobalFailureCapture(): void {
  useEffect(() => {
    const onRejection = (event: PromiseRejectionEvent) => {
      console.error('Global unhandled promise rejection:', event.reason);
      recordFailure('unhandled', 'promise', event.reason);
      event.preventDefault();
    };
    const onError = (event: ErrorEvent) => {
      const error: unknown = event.error ?? event.message;
      console.error('Global uncaught error:', error);
      recordFailure('unhandled', 'error', error);
    };
    window.addEventListener('unhandledrejection', onRejection);
    window.addEventListener('error', onError);
    return () => {
      window.removeEventListener('unhandledrejection', onRejection);
      window.removeEventListener('error', onError);
    };
  }, []);
}
