import { useEffect, useState } from 'react';
import { nodeKind, newNodeId } from '../model';
import { fetchAgentNames, fetchPersonas, loadGraph, type Persona } from '../workflow-api';
import { canvasFromGraph, canvasNode, type CanvasEdge, type CanvasNode } from './canvas-graph';

export const UNTITLED = 'Untitled Workflow';
export const TRIGGER_START = { x: 80, y: 180 };

/** The one trigger a new graph starts with. */
function startingNodes(): CanvasNode[] {
  const kind = nodeKind('trigger');
  return [
    canvasNode(newNodeId('trigger'), 'trigger', { ...TRIGGER_START }, { ...kind?.defaultData }),
  ];
}

/**
 * The editor's graph and what its fields offer: the agents, then the personas, then the graph
 * of `graphId` (or one trigger for a new graph). `onLoadFailed` is called once when the graph
 * cannot be loaded (the canvas stays empty then); it must be stable.
 */
export function useCanvasGraph(graphId: string | undefined, onLoadFailed: () => void) {
  const [name, setName] = useState(UNTITLED);
  const [savedId, setSavedId] = useState<string | null>(graphId ?? null);
  const [nodes, setNodes] = useState<CanvasNode[]>(() => (graphId ? [] : startingNodes()));
  const [edges, setEdges] = useState<CanvasEdge[]>([]);
  const [agents, setAgents] = useState<string[]>([]);
  const [personas, setPersonas] = useState<Persona[]>([]);

  useEffect(() => {
    const ended = new AbortController();
    const gone = () => ended.signal.aborted;
    void (async () => {
      const agentNames = await fetchAgentNames();
      if (gone()) return;
      setAgents(agentNames);
      const crew = await fetchPersonas();
      if (gone()) return;
      setPersonas(crew);
      if (!graphId) return;
      try {
        const graph = await loadGraph(graphId);
        if (gone()) return;
        const canvas = canvasFromGraph(graph);
        setName(graph.name || UNTITLED);
        setSavedId(graph.id || graphId);
        setNodes(canvas.nodes);
        setEdges(canvas.edges);
      } catch {
        if (!gone()) onLoadFailed();
      }
    })();
    return () => {
      ended.abort();
    };
  }, [graphId, onLoadFailed]);

  return { name, setName, savedId, setSavedId, nodes, setNodes, edges, setEdges, agents, personas };
}
