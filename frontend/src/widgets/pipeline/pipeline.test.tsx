import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { localStage, readStages, resultSummary, runStage, stageTitle } from './stages';
import './register';

// The real address rule stays; only the request is faked.
vi.mock('../../platform/api-fetch', async (importOriginal) => {
  const actual: Record<string, unknown> = await importOriginal();
  return { ...actual, apiFetch: vi.fn() };
});
const fetchMock = vi.mocked(apiFetch);

beforeEach(() => {
  fetchMock.mockReset();
});

const tasks = [
  { id: 1, done: true },
  { id: 2, done: 'true' },
  { id: 3, done: false },
  'loose',
  { id: 4, done: true },
];

describe('pipeline stages', () => {
  it.each<[string, string, Record<string, unknown>, unknown, unknown]>([
    [
      'filter by strict equality',
      'filter',
      { field: 'done', value: true },
      tasks,
      [tasks[0], tasks[4]],
    ],
    ['filter of no list', 'filter', { field: 'done', value: true }, { a: 1 }, { a: 1 }],
    ['filter on an inherited name', 'filter', { field: 'toString', value: undefined }, [{}], [{}]],
    ['count of a list', 'count', {}, [1, 2, 3], { count: 3 }],
    ['count of an object', 'count', {}, { a: 1, b: 2 }, { count: 2 }],
    ['count of anything else', 'count', {}, 'text', { count: 1 }],
    ['extract of a list', 'extract', { field: 'id' }, tasks, [1, 2, 3, 'loose', 4]],
    ['extract of an object', 'extract', { field: 'id' }, { id: 9 }, 9],
    ['extract of anything else', 'extract', { field: 'id' }, 5, undefined],
    ['an unknown kind passing its input on', 'sparkle', {}, tasks, tasks],
  ])('%s', (_name, kind, spec, previous, expected) => {
    expect(localStage(kind, spec, previous)).toEqual(expected);
  });

  it.each<[unknown, string | null]>([
    [[1, 2], '2 items'],
    [{ a: 1, b: 2, c: 3, d: 4, e: 5 }, 'a, b, c, d'],
    ['x'.repeat(61), `${'x'.repeat(60)}...`],
    [42, '42'],
    [undefined, null],
  ])('summarises %j as %j', (result, summary) => {
    expect(resultSummary(result)).toBe(summary);
  });

  it('titles a stage by label, else kind or "stage" and its place; bad lists are empty', () => {
    expect(stageTitle({ label: 'Load' }, 0)).toBe('Load');
    expect(stageTitle({ stage: 'count' }, 1)).toBe('count 2');
    expect(stageTitle({}, 2)).toBe('stage 3');
    expect(readStages({ 0: {} })).toEqual([]);
    expect(readStages([{}, 'x', null])).toEqual([{}]);
  });

  it('refuses to fetch the agent settings, relative or absolute, before any request', async () => {
    for (const url of ['/api/settings', '/api/settings?x=1', `${baseUrl}/api/settings/`]) {
      await expect(runStage({ stage: 'fetch', url }, null)).rejects.toThrow(
        'Source not allowed: /api/settings',
      );
    }
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('posts the previous result to the transform and makes a non-JSON reply the error', async () => {
    fetchMock.mockResolvedValueOnce(new Response('[1]'));
    await expect(runStage({ stage: 'transform' }, { a: 1 })).resolves.toEqual([1]);
    expect(JSON.parse(fetchMock.mock.calls[0]?.[1]?.body as string)).toEqual({
      data: { a: 1 },
      transform: 'passthrough',
    });
    fetchMock.mockResolvedValueOnce(new Response('<html>'));
    await expect(runStage({ stage: 'fetch', url: '/api/items' }, null)).rejects.toThrow();
  });
});

describe('PipelineRunner', () => {
  it('marks a failing first stage and leaves the rest pending, then re-runs', async () => {
    fetchMock.mockRejectedValueOnce(new Error('agent gone'));
    render(
      <GeneratedContent
        data={{
          type: 'pipeline',
          stages: [{ url: '/api/items' }, { stage: 'count' }, { stage: 'sparkle' }],
        }}
      />,
    );
    await waitFor(() => {
      expect(screen.getByRole('button', { name: 'Re-run' })).toBeTruthy();
    });
    const statuses = () => screen.getAllByTestId('stage-row').map((row) => row.dataset.status);
    expect(statuses()).toEqual(['error', 'pending', 'pending']);
    expect(screen.getByTestId('stage-error').textContent).toBe('agent gone');

    fetchMock.mockResolvedValueOnce(new Response('[{"done":true}]'));
    fireEvent.click(screen.getByRole('button', { name: 'Re-run' }));
    await waitFor(() => {
      expect(statuses()).toEqual(['done', 'done', 'done']);
    });
    expect(screen.getAllByTestId('stage-summary').map((s) => s.textContent)).toEqual([
      '1 items',
      'count',
      'count',
    ]);
  });

  it.each([['not a list'], [{ stages: 3 }], [null]])('draws stages %j as none', (stages) => {
    render(<GeneratedContent data={{ type: 'pipeline', stages }} />);
    expect(screen.queryAllByTestId('stage-row')).toHaveLength(0);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
