import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { RenderTelemetry } from '../lib/render-telemetry';
import { ErrorBoundary } from './ErrorBoundary';

function Widget({ name, fail }: { name: string; fail: () => boolean }) {
  if (fail()) {
    throw new Error(`${name} broke`);
  }
  return <p>{name} works</p>;
}

let record: MockInstance<RenderTelemetry['recordFailure']>;

beforeEach(() => {
  record = vi.spyOn(RenderTelemetry.instance, 'recordFailure').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('ErrorBoundary', () => {
  it('shows the fallback only in the failing widget’s frame and records the failure', () => {
    const onError = vi.fn();
    render(
      <>
        <ErrorBoundary onError={onError}>
          <Widget name="clock" fail={() => true} />
        </ErrorBoundary>
        <ErrorBoundary>
          <Widget name="weather" fail={() => false} />
        </ErrorBoundary>
      </>,
    );

    expect(screen.getByRole('alert').textContent).toContain('Something went wrong');
    expect(screen.getByText('clock broke')).toBeTruthy();
    expect(screen.getByText('weather works')).toBeTruthy();
    expect(record).toHaveBeenCalledWith('framework', 'render', expect.any(Error));
    expect(onError).toHaveBeenCalledWith(
      expect.objectContaining({ message: 'clock broke' }),
      expect.objectContaining({ componentStack: expect.any(String) as string }),
    );
  });

  it('shows the generic text for a failure without a message, and a given fallback instead of its own', () => {
    function Thrower(): never {
      throw new Error('');
    }
    render(
      <>
        <ErrorBoundary>
          <Thrower />
        </ErrorBoundary>
        <ErrorBoundary fallback={<p>custom fallback</p>}>
          <Thrower />
        </ErrorBoundary>
      </>,
    );

    expect(screen.getByText('An unexpected error occurred.')).toBeTruthy();
    expect(screen.getByText('custom fallback')).toBeTruthy();
  });

  it('renders the widget afresh on "Try Again", and flips the details', () => {
    let failing = true;
    render(
      <ErrorBoundary>
        <Widget name="notes" fail={() => failing} />
      </ErrorBoundary>,
    );

    fireEvent.click(screen.getByText('Show Details'));
    expect(screen.getByText(/Error: notes broke/)).toBeTruthy();
    fireEvent.click(screen.getByText('Hide Details'));
    expect(screen.queryByText(/Error: notes broke/)).toBeNull();

    failing = false;
    fireEvent.click(screen.getByText('Try Again'));
    expect(screen.getByText('notes works')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('copies the error, its stack and the component stack', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    try {
      render(
        <ErrorBoundary>
          <Widget name="map" fail={() => true} />
        </ErrorBoundary>,
      );
      fireEvent.click(screen.getByText('Show Details'));
      fireEvent.click(screen.getByText('Copy'));
      await vi.waitFor(() => {
        expect(writeText).toHaveBeenCalledOnce();
      });

      const text = String((writeText.mock.calls[0] as unknown[])[0]);
      expect(text).toMatch(/^Error: map broke\n\nStack:\n[^]*\n\nComponent Stack:\n[^]*Widget/);
    } finally {
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });
});
