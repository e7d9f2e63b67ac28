import { registerProbe } from '../../lib/probe-registry';
import { layoutGraph } from './graph-layout';
import { readEdges, readNodes } from './graph-model';

/**
 * Lays out `nodeCount` unplaced nodes joined by `edgeCount` edges (each node to
 * the next few, around the ring) with the widget's own code, and returns the
 * milliseconds the 50 rounds took.
 */
function benchGraphLayout(nodeCount: number, edgeCount: number): number {
  const nodes = readNodes(Array.from({ length: nodeCount }, (_, i) => ({ id: i })));
  const edges = readEdges(
    Array.from({ length: edgeCount }, (_, e) => ({
      from: e % nodeCount,
      to: (e + 1 + Math.floor(e / nodeCount)) % nodeCount,
    })),
    nodes,
  );
  const start = performance.now();
  layoutGraph(nodes, edges);
  return performance.now() - start;
}

// Times the graph layout of (nodes, edges) in the page; milliseconds.
registerProbe('node-graph', 'benchGraphLayout', benchGraphLayout);
