import type { GraphEdge, GraphNode, NodeId } from './graph-model';

export const LAYOUT_CENTRE = { x: 400, y: 250 } as const;
export const LAYOUT_RADIUS = 150;
export const LAYOUT_ROUNDS = 50;
const REPULSION = 2000;
const SPRING_LENGTH = 100;
const SPRING_STIFFNESS = 0.1;

export interface Point {
  x: number;
  y: number;
}

/**
 * The nodes' positions, in their order: nodes without a given position start
 * on a circle around LAYOUT_CENTRE (node i of N at angle i / N × 2π), then all
 * are relaxed by LAYOUT_ROUNDS rounds of pairwise repulsion (2000 / d² along
 * the unit vector between them) and edge springs (rest length 100, stiffness
 * 0.1); each round sums every force before any node moves.
 */
export function layoutGraph(nodes: readonly GraphNode[], edges: readonly GraphEdge[]): Point[] {
  const count = nodes.length;
  // Flat arrays of numbers: the inner loop runs 50 × N² / 2 times and must not allocate.
  const xs = new Float64Array(count);
  const ys = new Float64Array(count);
  const index = new Map<NodeId, number>();
  nodes.forEach((node, i) => {
    const angle = (i / count) * 2 * Math.PI;
    xs[i] = node.given ? node.given.x : LAYOUT_CENTRE.x + LAYOUT_RADIUS * Math.cos(angle);
    ys[i] = node.given ? node.given.y : LAYOUT_CENTRE.y + LAYOUT_RADIUS * Math.sin(angle);
    index.set(node.id, i);
  });
  const ends: number[] = [];
  for (const edge of edges) {
    const a = index.get(edge.from);
    const b = index.get(edge.to);
    if (a !== undefined && b !== undefined && a !== b) ends.push(a, b);
  }
  const fx = new Float64Array(count);
  const fy = new Float64Array(count);
  for (let round = 0; round < LAYOUT_ROUNDS; round += 1) {
    fx.fill(0);
    fy.fill(0);
    for (let i = 0; i < count; i += 1) {
      const xi = xs[i] ?? 0;
      const yi = ys[i] ?? 0;
      let fxi = 0;
      let fyi = 0;
      for (let j = i + 1; j < count; j += 1) {
        const dx = xi - (xs[j] ?? 0);
        const dy = yi - (ys[j] ?? 0);
        const squared = dx * dx + dy * dy;
        // Two nodes on one spot have no line between them: neither is pushed.
        if (squared === 0) continue;
        const push = REPULSION / (squared * Math.sqrt(squared));
        fxi += dx * push;
        fyi += dy * push;
        fx[j] = (fx[j] ?? 0) - dx * push;
        fy[j] = (fy[j] ?? 0) - dy * push;
      }
      fx[i] = (fx[i] ?? 0) + fxi;
      fy[i] = (fy[i] ?? 0) + fyi;
    }
    for (let e = 0; e < ends.length; e += 2) {
      const a = ends[e] ?? 0;
      const b = ends[e + 1] ?? 0;
      const dx = (xs[b] ?? 0) - (xs[a] ?? 0);
      const dy = (ys[b] ?? 0) - (ys[a] ?? 0);
      const distance = Math.sqrt(dx * dx + dy * dy);
      if (distance === 0) continue;
      const pull = (SPRING_STIFFNESS * (distance - SPRING_LENGTH)) / distance;
      fx[a] = (fx[a] ?? 0) + dx * pull;
      fy[a] = (fy[a] ?? 0) + dy * pull;
      fx[b] = (fx[b] ?? 0) - dx * pull;
      fy[b] = (fy[b] ?? 0) - dy * pull;
    }
    for (let i = 0; i < count; i += 1) {
      xs[i] = (xs[i] ?? 0) + (fx[i] ?? 0);
      ys[i] = (ys[i] ?? 0) + (fy[i] ?? 0);
    }
  }
  return Array.from({ length: count }, (_, i) => ({ x: xs[i] ?? 0, y: ys[i] ?? 0 }));
}

export const MIN_ZOOM = 0.1;
export const MAX_ZOOM = 3;
const ZOOM_PER_DELTA = -0.001;

/** The zoom after a wheel turn of `deltaY`, kept within MIN_ZOOM and MAX_ZOOM. */
export function nextZoom(zoom: number, deltaY: number): number {
  const next = zoom + deltaY * ZOOM_PER_DELTA;
  if (!Number.isFinite(next)) return zoom;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, next));
}
