import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '../../platform/api-fetch';
import { SAVE_DOC_LIMIT_MS, saveDoc } from './save-doc';

vi.mock('../../platform/api-fetch', () => ({ apiFetch: vi.fn() }));
const fetchMock = vi.mocked(apiFetch);

afterEach(() => {
  fetchMock.mockReset();
  vi.useRealTimers();
});

describe('saveDoc', () => {
  it.each<[string, () => Promise<Response>, string]>([
    ['success', () => Promise.resolve(new Response('{"status":"success"}')), 'Saved to Desktop!'],
    [
      'another status',
      () => Promise.resolve(new Response('{"status":"error","message":"disk full"}')),
      'Error: disk full',
    ],
    [
      'a failure status',
      () => Promise.resolve(new Response('oops', { status: 500 })),
      'Server Error: 500',
    ],
    [
      'a failed request',
      () => Promise.reject(new TypeError('Failed to fetch')),
      'Connection Failed',
    ],
  ])('%s reads %j', async (_name, reply, status) => {
    fetchMock.mockImplementation(reply);
    await expect(saveDoc('Plan', 'text')).resolves.toBe(status);
    expect(JSON.parse(fetchMock.mock.calls[0]?.[1]?.body as string)).toEqual({
      title: 'Plan',
      content: 'text',
    });
  });

  it('gives up an answer that never comes as "Connection Failed"', async () => {
    vi.useFakeTimers();
    fetchMock.mockImplementation(() => new Promise<Response>(() => undefined));
    const outcome = saveDoc('Plan', '');
    await vi.advanceTimersByTimeAsync(SAVE_DOC_LIMIT_MS);
    await expect(outcome).resolves.toBe('Connection Failed');
  });
});
