import { isPlainObject } from '../../lib/plain-object';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { fetchSource } from '../data-bound/data-source';

/** The agent may run a model over the data; past this the transform is given up. */
export const TRANSFORM_LIMIT_MS = 60_000;
/** Stages of one pipeline, at most: a chain longer than this is a spec gone wrong. */
export const MAX_STAGES = 50;

/** One stage of the spec, as given (every field may be absent or of any type). */
export interface StageSpec {
  stage?: unknown;
  label?: unknown;
  url?: unknown;
  fn?: unknown;
  field?: unknown;
  value?: unknown;
}

/** The spec's stages: the objects of a list, the first MAX_STAGES; anything else is none. */
export function readStages(value: unknown): StageSpec[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isPlainObject).slice(0, MAX_STAGES);
}

const text = (value: unknown): string | undefined =>
  typeof value === 'string' ? value : undefined;

/** The stage's kind; "fetch" when it names none. */
export const stageKind = (spec: StageSpec): string => text(spec.stage) ?? 'fetch';

/** The row's title: the label, else the kind ("stage" when none) and the 1-based position. */
export function stageTitle(spec: StageSpec, index: number): string {
  const label = text(spec.label);
  if (label !== undefined && label !== '') return label;
  return `${text(spec.stage) ?? 'stage'} ${index + 1}`;
}

// An own field only: a field named like a property every object inherits reads as absent.
const own = (item: Record<string, unknown>, field: string): unknown =>
  Object.hasOwn(item, field) ? item[field] : undefined;

/** A stage that runs in the page: its result from the previous one. */
export function localStage(kind: string, spec: StageSpec, previous: unknown): unknown {
  const field = text(spec.field) ?? '';
  switch (kind) {
    case 'filter':
      return Array.isArray(previous)
        ? previous.filter((item) => isPlainObject(item) && own(item, field) === spec.value)
        : previous;
    case 'count':
      if (Array.isArray(previous)) return { count: previous.length };
      if (isPlainObject(previous)) return { count: Object.keys(previous).length };
      return { count: 1 };
    case 'extract':
      if (Array.isArray(previous)) {
        return (previous as unknown[]).map((item) =>
          isPlainObject(item) ? own(item, field) : item,
        );
      }
      return isPlainObject(previous) ? own(previous, field) : undefined;
    default:
      return previous;
  }
}

/**
 * Runs one stage on the previous result. Rejects on a network failure, a
 * reply that is not JSON, a time limit passed, or a refused source.
 */
export async function runStage(spec: StageSpec, previous: unknown): Promise<unknown> {
  const kind = stageKind(spec);
  if (kind === 'fetch') {
    return fetchSource(text(spec.url) ?? '', (response) => response.json() as Promise<unknown>);
  }
  if (kind === 'transform') {
    return withTimeLimit('The transform', TRANSFORM_LIMIT_MS, async (signal) => {
      const response = await apiFetch(`${baseUrl}/api/transform`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ data: previous ?? null, transform: text(spec.fn) ?? 'passthrough' }),
        signal,
      });
      return (await response.json()) as unknown;
    });
  }
  return localStage(kind, spec, previous);
}

/** The one-line summary of a done stage's result; none when it gave nothing. */
export function resultSummary(result: unknown): string | null {
  if (result === undefined) return null;
  if (Array.isArray(result)) return `${result.length} items`;
  if (isPlainObject(result)) return Object.keys(result).slice(0, 4).join(', ');
  const line = typeof result === 'string' ? result : JSON.stringify(result);
  return line.length > 60 ? `${line.slice(0, 60)}...` : line;
}
