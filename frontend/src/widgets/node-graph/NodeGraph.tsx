import { useMemo, useRef } from 'react';
import { isPlainObject } from '../../lib/plain-object';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { layoutGraph } from './graph-layout';
import { readEdges, readNodes } from './graph-model';
import { usePanZoom } from './usePanZoom';

const DEFAULT_HEIGHT = 500; // px
// A card taller than a screen or too short for its title bar is not a graph anyone can read.
const MIN_HEIGHT = 120; // px
const MAX_HEIGHT = 2_000; // px

function cardHeight(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return DEFAULT_HEIGHT;
  return Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, value));
}

/** A graph of labelled nodes laid out by a force simulation, with pan and zoom. */
export function NodeGraph({ node }: RegisteredNodeProps) {
  const data = isPlainObject(node.data) ? node.data : {};
  // The node's own fields win over those of its `data`.
  const field = (name: string): unknown => (node[name] !== undefined ? node[name] : data[name]);
  const title = typeof field('title') === 'string' ? (field('title') as string) : 'Research Graph';
  const nodesValue = field('nodes');
  const edgesValue = field('edges');
  const graph = useMemo(() => {
    const nodes = readNodes(nodesValue);
    const edges = readEdges(edgesValue, nodes);
    return { nodes, edges, positions: layoutGraph(nodes, edges) };
  }, [nodesValue, edgesValue]);
  const area = useRef<HTMLDivElement>(null);
  const { pan, zoom, dragging, handlers } = usePanZoom(area);

  const at = new Map(graph.nodes.map((graphNode, i) => [graphNode.id, graph.positions[i]]));
  return (
    <div
      data-testid="node-graph"
      className="my-3 flex w-full min-w-[640px] flex-col overflow-hidden rounded-[20px] bg-surface-grey font-nunito-sans"
      style={{ height: cardHeight(field('height')) }}
    >
      <div className="shrink-0 bg-white px-4 py-3 text-lg font-bold text-ink">{title}</div>
      <div
        ref={area}
        data-no-drag
        data-testid="graph-area"
        className={`relative min-h-0 flex-1 overflow-hidden ${dragging ? 'cursor-grabbing' : 'cursor-grab'}`}
        {...handlers}
      >
        <div
          data-testid="graph-layer"
          className="absolute top-0 left-0 origin-top-left"
          style={{ transform: `translate(${pan.x}px, ${pan.y}px) scale(${zoom})` }}
        >
          <svg className="absolute top-0 left-0 overflow-visible" width={1} height={1}>
            {graph.edges.map((edge, i) => {
              const from = at.get(edge.from);
              const to = at.get(edge.to);
              return from && to ? (
                <line
                  key={i}
                  x1={from.x}
                  y1={from.y}
                  x2={to.x}
                  y2={to.y}
                  stroke="rgba(0,0,0,0.3)"
                  strokeWidth={2}
                />
              ) : null;
            })}
          </svg>
          {graph.nodes.map((graphNode, i) => {
            const position = graph.positions[i];
            if (!position) return null;
            return (
              <div
                key={i}
                data-testid="graph-node"
                className={`absolute [transform:translate(-50%,-50%)] rounded-full border-2 border-white px-4 py-2 whitespace-nowrap text-white ${
                  graphNode.large ? 'text-base font-bold' : 'text-sm font-medium'
                }`}
                style={{
                  left: position.x,
                  top: position.y,
                  background: graphNode.color,
                  boxShadow: `0 4px 8px color-mix(in srgb, ${graphNode.color} 40%, transparent)`,
                }}
              >
                {graphNode.label}
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
