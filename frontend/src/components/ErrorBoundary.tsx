import { Component, type CSSProperties, type ErrorInfo, type ReactNode } from 'react';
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

const frameStyle: CSSProperties = {
  display: 'flex',
  flexDirection: 'column',
  alignItems: 'center',
  justifyContent: 'center',
  width: '100%',
  height: '100%',
  background: 'rgba(0,0,0,0.1)',
  backdropFilter: 'blur(10px)',
  WebkitBackdropFilter: 'blur(10px)',
  borderRadius: 16,
  padding: 24,
  color: '#FF3B30',
  border: '1px solid rgba(255, 59, 48, 0.3)',
  overflow: 'hidden',
  textAlign: 'center',
  gap: 8,
};

const buttonBase: CSSProperties = {
  padding: '6px 14px',
  borderRadius: 8,
  fontSize: 13,
  fontWeight: 600,
  cursor: 'pointer',
};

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
      <div role="alert" style={frameStyle}>
        <AlertIcon />
        <div style={{ fontSize: 18, fontWeight: 600 }}>Something went wrong</div>
        <div style={{ fontSize: 13, opacity: 0.8 }}>{messageOf(error)}</div>
        <div style={{ display: 'flex', gap: 8, marginTop: 8 }}>
          <button
            type="button"
            onClick={this.retry}
            style={{ ...buttonBase, background: '#FF3B30', color: '#fff', border: 'none' }}
          >
            Try Again
          </button>
          <button
            type="button"
            onClick={this.toggleDetails}
            style={{
              ...buttonBase,
              background: 'transparent',
              color: '#FF3B30',
              border: '1px solid #FF3B30',
            }}
          >
            {detailsOpen ? 'Hide Details' : 'Show Details'}
          </button>
        </div>
        {detailsOpen && (
          <div
            style={{
              position: 'relative',
              width: '100%',
              marginTop: 8,
              overflow: 'auto',
              background: 'rgba(255,255,255,0.75)',
              borderRadius: 8,
              padding: 12,
              textAlign: 'left',
            }}
          >
            <button
              type="button"
              onClick={this.copyDetails}
              style={{ ...buttonBase, position: 'absolute', top: 6, right: 6, fontSize: 11 }}
            >
              {' Copy'}
            </button>
            <pre
              style={{
                margin: 0,
                fontFamily: 'monospace',
                fontSize: 11,
                color: '#C62828',
                whiteSpace: 'pre-wrap',
                wordBreak: 'break-word',
              }}
            >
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
