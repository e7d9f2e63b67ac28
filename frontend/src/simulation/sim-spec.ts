import type { SimRecord } from './sim-values';

/**
 * The simulation spec as the renderers read it once normalized: the fields named here hold
 * what their comment says; any other field is carried over from the assistant's document as
 * it came (hence the index signatures).
 */
export interface SimSpec {
  [field: string]: unknown;
  version: unknown;
  engine: SimEngine;
  title?: unknown;
  code: SimCode | null;
  entities: SimRecord[];
  systems: SimRecord[];
  joints: SimRecord[];
  scene: SimRecord;
  stream: SimRecord | null;
  controls: unknown[];
  data?: unknown;
}

export type SimEngine = 'three' | 'p5' | 'd3' | 'pixi' | 'custom';

/** The agent-written code pieces: each a non-empty text of at most 20,000 characters. */
export interface SimCode {
  tick?: string;
  sketch?: string;
  draw?: string;
  script?: string;
}

export type { SimRecord };
