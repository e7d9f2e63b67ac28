import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { CONFIRM_LIMIT_MS, confirmAction, pendingAction } from './confirm-action';
import { ConfirmationCard } from './ConfirmationCard';

vi.mock('../../platform/api-fetch', () => ({ apiFetch: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });

function deferred() {
  let settle: (response: Response) => void = () => undefined;
  let fail: (error: Error) => void = () => undefined;
  const promise = new Promise<Response>((resolve, reject) => {
    settle = resolve;
    fail = reject;
  });
  return { promise, settle, fail };
}

beforeEach(() => {
  fetchMock.mockReset();
});

describe('confirmAction', () => {
  it.each<[string, () => Promise<Response>, unknown]>([
    [
      'a response',
      () => Promise.resolve(json({ response: 'Deleted 3 files' })),
      { done: true, text: 'Deleted 3 files' },
    ],
    [
      'an empty response',
      () => Promise.resolve(json({ response: '' })),
      { done: true, text: 'Action completed' },
    ],
    [
      'a response that is not a text',
      () => Promise.resolve(json({ response: { n: 1 } })),
      { done: true, text: 'Action completed' },
    ],
    [
      'an ok body that is not JSON',
      () => Promise.resolve(new Response('fine')),
      { done: true, text: 'Action completed' },
    ],
    [
      'a 500',
      () => Promise.resolve(json({ response: 'x' }, 500)),
      { done: false, reason: 'Error: Server failed' },
    ],
    [
      'a failed request',
      () => Promise.reject(new TypeError('Failed to fetch')),
      { done: false, reason: 'Connection error' },
    ],
  ])('reads %s', async (_name, answer, outcome) => {
    fetchMock.mockImplementation(answer);
    expect(await confirmAction(pendingAction({ type: 'confirmation' }))).toEqual(outcome);
  });

  it('sends action, target and payload unchanged, and nothing for absent ones', async () => {
    fetchMock.mockResolvedValue(json({ response: 'ok' }));
    await confirmAction(pendingAction({ type: 'confirmation' }));
    await confirmAction(
      pendingAction({ data: { action: 'rm', target: ['/a', 2], payload: { force: true } } }),
    );
    const [[url, bare], [, full]] = fetchMock.mock.calls as [
      [string, RequestInit],
      [string, RequestInit],
    ];
    expect(url).toBe(`${baseUrl}/api/confirm`);
    expect(bare.method).toBe('POST');
    expect(bare.headers).toEqual({ 'Content-Type': 'application/json' });
    expect(bare.body).toBe('{"payload":{}}');
    expect(JSON.parse(full.body as string)).toEqual({
      action: 'rm',
      target: ['/a', 2],
      payload: { force: true },
    });
  });

  it('gives up past its deadline and aborts the request', async () => {
    vi.useFakeTimers();
    try {
      let signal: AbortSignal | undefined;
      fetchMock.mockImplementation((_url, init) => {
        signal = init?.signal ?? undefined;
        return new Promise<Response>(() => undefined);
      });
      const outcome = confirmAction(pendingAction({}));
      await vi.advanceTimersByTimeAsync(CONFIRM_LIMIT_MS - 1);
      expect(signal?.aborted).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(await outcome).toEqual({ done: false, reason: 'Connection error' });
      expect(signal?.aborted).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('ConfirmationCard', () => {
  const card = () => screen.getByTestId('confirmation-card');

  it('asks with the default question and shows what Confirm will do', () => {
    render(<ConfirmationCard node={{ type: 'confirmation' }} />);
    expect(screen.getByTestId('confirmation-message').textContent).toBe('Are you sure?');
    expect(screen.queryByTestId('confirmation-details')).toBeNull();
    render(
      <ConfirmationCard
        node={{
          type: 'confirmation_card',
          data: { message: '<b>Delete?</b>', action: 'delete_file', target: { path: '/tmp/x' } },
        }}
      />,
    );
    const [, second] = screen.getAllByTestId('confirmation-card');
    expect(second?.querySelector('b')).toBeNull();
    expect(second?.querySelector('[data-testid="confirmation-details"]')?.textContent).toBe(
      'Actiondelete_fileTarget{"path":"/tmp/x"}',
    );
  });

  it('shows a spinner while sending, its buttons again after a failure, then the response', async () => {
    const first = deferred();
    fetchMock
      .mockReturnValueOnce(first.promise)
      .mockResolvedValueOnce(json({ response: 'Sent <i>mail</i>' }));
    render(<ConfirmationCard node={{ data: { message: 'Send it?' } }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    expect(card().dataset.state).toBe('sending');
    expect(screen.queryByRole('button')).toBeNull();
    expect(screen.getByRole('progressbar')).toBeTruthy();

    await act(async () => {
      first.fail(new TypeError('Failed to fetch'));
      await first.promise.catch(() => undefined);
    });
    expect(card().dataset.state).toBe('pending');
    // No error text: the buttons coming back say it.
    expect(card().textContent).not.toMatch(/error/i);

    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
      await Promise.resolve();
    });
    expect(await screen.findByTestId('confirmation-response')).toBeTruthy();
    expect(card().dataset.state).toBe('done');
    expect(card().textContent).toBe('Sent <i>mail</i>');
    expect(card().querySelector('i')).toBeNull();
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('cancels without telling the agent', () => {
    render(<ConfirmationCard node={{ data: { action: 'x' } }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(card().dataset.state).toBe('cancelled');
    expect(card().textContent).toBe('Action cancelled');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
