// The canvas's own form of a workflow (nodes and edges as the flow view keeps them) and the
// conversions to and from the document the agent stores. Pure: no flow-view code is imported,
// so these run under node in tests and the library stays in the canvas's lazy chunk.
import { edgeColour, outputsOf, nodeKind, type RunStatus, type WorkflowGraph } from '../model';

/** What a canvas node carries: its workflow type, its values, and the run status shown. */
// A type, not an interface: the flow view wants node data assignable to a plain record.
// eslint-disable-next-line @typescript-eslint/consistent-type-definitions
export type CanvasNodeData = {
  wfType: string;
  values: Record<string, unknown>;
  status?: RunStatus | undefined;
};

/** A node in the flow view's shape; every node is drawn by the one card renderer "wf". */
export interface CanvasNode {
  id: string;
  type: 'wf';
  position: { x: number; y: number };
  data: CanvasNodeData;
  selected?: boolean;
}

export interface CanvasEdge {
  id: string;
  source: string;
  target: string;
  sourceHandle: string;
  targetHandle: string;
  type: 'smoothstep';
  style: { stroke: string; strokeWidth: number };
  markerEnd: { type: 'arrowclosed'; color: string };
}

/** A drawn edge between two ports; an edge saved without a source port leaves from "main". */
export function canvasEdge(
  id: string,
  source: string,
  target: string,
  sourceHandle: string | null | undefined,
  targetHandle?: string | null,
): CanvasEdge {
  const port = sourceHandle ?? 'main';
  const colour = edgeColour(port);
  return {
    id,
    source,
    target,
    sourceHandle: port,
    targetHandle: targetHandle ?? 'in',
    type: 'smoothstep',
    style: { stroke: colour, strokeWidth: 2 },
    markerEnd: { type: 'arrowclosed', color: colour },
  };
}

export function canvasNode(
  id: string,
  wfType: string,
  position: { x: number; y: number },
  values: Record<string, unknown>,
): CanvasNode {
  return { id, type: 'wf', position, data: { wfType, values } };
}

/** The canvas's nodes and edges of a loaded graph; values are copies. */
export function canvasFromGraph(graph: WorkflowGraph): {
  nodes: CanvasNode[];
  edges: CanvasEdge[];
} {
  return {
    nodes: graph.nodes.map((node) =>
      canvasNode(node.id, node.type, { ...node.position }, structuredClone(node.data)),
    ),
    edges: graph.edges.map((edge) =>
      canvasEdge(edge.id, edge.source, edge.target, edge.sourceHandle, edge.targetHandle),
    ),
  };
}

/**
 * The document sent to Save and Run: positions rounded, no run status, every edge with its
 * ports ("main" and "in" where missing).
 */
export function graphDocument(
  graphId: string | null,
  name: string,
  nodes: readonly CanvasNode[],
  edges: readonly CanvasEdge[],
): WorkflowGraph {
  return {
    version: 2,
    id: graphId ?? '',
    name,
    nodes: nodes.map((node) => {
      const data = structuredClone(node.data.values);
      delete data._status;
      return {
        id: node.id,
        type: node.data.wfType,
        position: { x: Math.round(node.position.x), y: Math.round(node.position.y) },
        data,
      };
    }),
    edges: edges.map((edge) => ({
      id: edge.id,
      source: edge.source,
      target: edge.target,
      sourceHandle: edge.sourceHandle || 'main',
      targetHandle: edge.targetHandle || 'in',
    })),
  };
}

/** A connection the user drew, as the flow view reports it. */
export interface DrawnConnection {
  source: string | null;
  target: string | null;
  sourceHandle?: string | null;
  targetHandle?: string | null;
}

/**
 * `edges` with the drawn connection added, or `edges` itself when it joins a node to itself or
 * repeats an edge between the same nodes and ports.
 */
export function connect(edges: CanvasEdge[], connection: DrawnConnection): CanvasEdge[] {
  const { source, target } = connection;
  if (!source || !target || source === target) return edges;
  const port = connection.sourceHandle ?? 'main';
  const into = connection.targetHandle ?? 'in';
  const exists = edges.some(
    (edge) =>
      edge.source === source &&
      edge.target === target &&
      edge.sourceHandle === port &&
      edge.targetHandle === into,
  );
  if (exists) return edges;
  return [...edges, canvasEdge(`e_${source}_${port}_${target}`, source, target, port, into)];
}

/**
 * `edges` without those whose source node is gone or whose source port the node no longer has
 * (a removed or renamed switch case); the same list when nothing goes. A node of a type the
 * interface does not know keeps its edges: its ports are the agent's business.
 */
export function pruneEdges(nodes: readonly CanvasNode[], edges: CanvasEdge[]): CanvasEdge[] {
  const byId = new Map(nodes.map((node) => [node.id, node]));
  const targets = new Set(byId.keys());
  const kept = edges.filter((edge) => {
    const source = byId.get(edge.source);
    if (!source || !targets.has(edge.target)) return false;
    if (!edge.sourceHandle || !nodeKind(source.data.wfType)) return true;
    return outputsOf(source.data.wfType, source.data.values).some(
      (port) => port.id === edge.sourceHandle,
    );
  });
  return kept.length === edges.length ? edges : kept;
}
