import { Component, type ErrorInfo, type ReactNode } from 'react';
import { recordFailure } from '../lib/render-telemetry';
import { clipboardWrite } from '../platform/clipboard';

export interface ErrorBoundaryProps {
  children?: ReactNode;
  /** Shown instead of the built-in fallback once a failure is caught. */
  fallback?: ReactNode;
  onError?: (error: unknown, errorInfo: ErrorInfo) => void;
  /** Called by "Try Again" before the children render afresh (a lazy chunk loads again, say). */
  onReset?: () => void;
}

interface ErrorBoundaryState {
  hasError: boolean;
  error: unknown;
  errorInfo: ErrorInfo | null;
  detailsOpen: boolean;
}

const CLEAR: ErrorBoundaryState = {
  hasError: false,
  error: null,
  errorInfo: null,
  detailsOpen: false,
};

const BUTTON = 'cursor-pointer rounded-sm px-3.5 py-1.5 font-semibold';

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message) {
    return error.message;
  }
  return 'An unexpected error occurred.';
}

function stackOf(error: unknown): string {
  return error instanceof Error ? (error.stack ?? '') : String(error);
}

function AlertIcon() {
  return (
    <svg
      width={48}
      height={48}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <circle cx="12" cy="12" r="10" />
      <line x1="12" y1="8" x2="12" y2="12" />
      <line x1="12" y1="16" x2="12.01" y2="16" />
    </svg>
  );
}

/**
 * Keeps a failure of its children in their own place: the fallback replaces
 * them, the failure is counted by render telemetry, and "Try Again" renders
 * them afresh. While nothing failed it renders its children unchanged.
 */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = CLEAR;

  static getDerivedStateFromError(error: unknown): Partial<ErrorBoundaryState> {
    return { hasError: true, error };
  }

  override componentDidCatch(error: unknown, errorInfo: ErrorInfo): void {
    this.setState({ errorInfo });
    console.error('ErrorBoundary caught an error:', error, errorInfo);
    recordFailure('framework', 'render', error);
    this.props.onError?.(error, errorInfo);
  }

  private readonly retry = () => {
    this.props.onReset?.();
    this.setState(CLEAR);
  };

  private readonly toggleDetails = () => {
    this.setState((s) => ({ detailsOpen: !s.detailsOpen }));
  };

  private readonly copyDetails = () => {
    const { error, errorInfo } = this.state;
    const text =
      `Error: ${messageOf(error)}\n\n` +
      `Stack:\n${stackOf(error)}\n\n` +
      `Component Stack:\n${errorInfo?.componentStack ?? ''}`;
    clipboardWrite(text).catch((e: unknown) => {
      console.error('Copying the error details failed:', e);
    });
  };

  override render(): ReactNode {
    const { hasError, error, errorInfo, detailsOpen } = this.state;
    if (!hasError) {
      return this.props.children;
    }
    if (this.props.fallback !== undefined) {
      return this.props.fallback;
    }
    return (
      <div
        role="alert"
        className="flex size-full flex-col items-center justify-center gap-2 overflow-hidden rounded-lg border border-[rgba(255,59,48,0.3)] bg-[rgba(0,0,0,0.1)] p-6 text-center text-red backdrop-blur-[10px]"
      >
        <AlertIcon />
        <div className="text-[18px] font-semibold">Something went wrong</div>
        <div className="text-[13px] opacity-80">{messageOf(error)}</div>
        <div className="mt-2 flex gap-2">
          <button
            type="button"
            onClick={this.retry}
            className={`${BUTTON} border-none bg-red text-[13px] text-white`}
          >
            Try Again
          </button>
          <button
            type="button"
            onClick={this.toggleDetails}
            className={`${BUTTON} border border-red bg-transparent text-[13px] text-red`}
          >
            {detailsOpen ? 'Hide Details' : 'Show Details'}
          </button>
        </div>
        {detailsOpen && (
          <div className="relative mt-2 w-full overflow-auto rounded-sm bg-[rgba(255,255,255,0.75)] p-3 text-left">
            <button
              type="button"
              onClick={this.copyDetails}
              className={`${BUTTON} absolute top-1.5 right-1.5 text-[11px]`}
            >
              {' Copy'}
            </button>
            <pre className="m-0 text-[11px] [font-family:monospace] whitespace-pre-wrap text-[#C62828] [word-break:break-word]">
              {stackOf(error)}
              {'\n'}
              {errorInfo?.componentStack ?? ''}
            </pre>
          </div>
        )}
      </div>
    );
  }
}
