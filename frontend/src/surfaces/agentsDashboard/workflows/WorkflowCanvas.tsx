import {
  Background,
  BackgroundVariant,
  Controls,
  MiniMap,
  ReactFlow,
  ReactFlowProvider,
  applyEdgeChanges,
  applyNodeChanges,
  useNodesInitialized,
  useReactFlow,
  type Connection,
  type FinalConnectionState,
  type EdgeChange,
  type NodeChange,
} from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import './canvas/canvas.css';
import { useCallback, useEffect, useMemo, useRef, useState, type DragEvent } from 'react';
import { Toast } from '../../../ui/Toast';
import { useToast } from '../../../ui/useToast';
import { newNodeId, nodeKind } from './model';
import { saveGraph } from './workflow-api';
import {
  canvasNode,
  connect,
  graphDocument,
  pruneEdges,
  type CanvasEdge,
  type CanvasNode,
} from './canvas/canvas-graph';
import { CanvasHeader } from './canvas/CanvasHeader';
import { Inspector } from './canvas/Inspector';
import { NodeCard } from './canvas/NodeCard';
import { nodeColour } from './canvas/node-look';
import { NODE_DRAG_TYPE, Palette } from './canvas/Palette';
import { useCanvasGraph } from './canvas/useCanvasGraph';
import { useCanvasRun } from './canvas/useCanvasRun';

export interface WorkflowCanvasProps {
  /** The graph to open; none for a new one. */
  graphId?: string | undefined;
  /** Given where the editor can be closed; Back shows only then. */
  onClose?: (() => void) | undefined;
}

const NODE_TYPES = { wf: NodeCard };
// A fit never blows a small graph (a new one holds one trigger) up past its natural size.
const FIT = { padding: 0.2, maxZoom: 1 };
const FALLBACK_DROP = { x: 200, y: 200 };
/** How near an input port a connection may end on screen to be joined to it. */
const PORT_REACH_PX = 20;
const TOAST_MS = 3000;

function CanvasEditor({ graphId, onClose }: WorkflowCanvasProps) {
  const [toast, show] = useToast(TOAST_MS);
  const loadFailed = useCallback(() => {
    show('Failed to load workflow', true);
  }, [show]);
  const graph = useCanvasGraph(graphId, loadFailed);
  const { nodes, setNodes, edges, setEdges, name, setName, savedId, setSavedId } = graph;
  const { running, run, stop } = useCanvasRun(setNodes, show);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const flow = useReactFlow<CanvasNode, CanvasEdge>();
  const box = useRef<HTMLDivElement>(null);
  const initialised = useNodesInitialized();
  const fitted = useRef(false);

  useEffect(() => {
    if (fitted.current || !initialised || nodes.length === 0) return;
    fitted.current = true;
    void flow.fitView(FIT);
  }, [initialised, nodes.length, flow]);

  // After every change of the nodes, edges left without their source node or port go.
  useEffect(() => {
    setEdges((current) => pruneEdges(nodes, current));
  }, [nodes, setEdges]);

  const shown = useMemo(
    () =>
      nodes.map((node) =>
        Boolean(node.selected) === (node.id === selectedId)
          ? node
          : { ...node, selected: node.id === selectedId },
      ),
    [nodes, selectedId],
  );
  const selected = useMemo(() => nodes.find((node) => node.id === selectedId), [nodes, selectedId]);

  const onNodesChange = useCallback(
    (changes: NodeChange<CanvasNode>[]) => {
      // Selection is the editor's own (one node at most); the view's other changes apply.
      const applied = changes.filter((change) => change.type !== 'select');
      if (applied.length === 0) return;
      setNodes((current) => applyNodeChanges(applied, current));
      if (applied.some((change) => change.type === 'remove' && change.id === selectedId)) {
        setSelectedId(null);
      }
    },
    [setNodes, selectedId],
  );
  const onEdgesChange = useCallback(
    (changes: EdgeChange<CanvasEdge>[]) => {
      setEdges((current) => applyEdgeChanges(changes, current));
    },
    [setEdges],
  );
  const onConnect = useCallback(
    (connection: Connection) => {
      setEdges((current) => connect(current, connection));
    },
    [setEdges],
  );
  // The widget layer scales the editor with a CSS transform, which the flow view's own search
  // for the port near the pointer does not take into account: a drag that ends on (or right
  // beside) an input port is joined here to the nearest one on screen.
  const onConnectEnd = useCallback(
    (event: MouseEvent | TouchEvent, state: FinalConnectionState) => {
      if (state.isValid || !state.fromNode || state.fromHandle.type !== 'source') return;
      const point = 'changedTouches' in event ? event.changedTouches.item(0) : event;
      const ports = box.current?.querySelectorAll<HTMLElement>('.react-flow__handle.target');
      if (!point || !ports) return;
      let nearest: HTMLElement | null = null;
      let best = PORT_REACH_PX;
      for (const port of ports) {
        const rect = port.getBoundingClientRect();
        const distance = Math.hypot(
          rect.left + rect.width / 2 - point.clientX,
          rect.top + rect.height / 2 - point.clientY,
        );
        if (distance <= best) {
          best = distance;
          nearest = port;
        }
      }
      const target = nearest?.dataset.nodeid;
      if (!target) return;
      const connection = {
        source: state.fromNode.id,
        sourceHandle: state.fromHandle.id ?? null,
        target,
        targetHandle: nearest?.dataset.handleid ?? null,
      };
      setEdges((current) => connect(current, connection));
    },
    [setEdges],
  );

  const addNode = useCallback(
    (type: string, position: { x: number; y: number }) => {
      const kind = nodeKind(type);
      if (!kind) return;
      // Never an id the open graph holds: it may come from an earlier run of the interface.
      const id = newNodeId(type, (taken) => nodes.some((node) => node.id === taken));
      const node = canvasNode(id, type, position, structuredClone({ ...kind.defaultData }));
      setNodes((current) => [...current, node]);
      setSelectedId(id);
    },
    [nodes, setNodes],
  );

  const addAtCentre = (type: string) => {
    const rect = box.current?.getBoundingClientRect();
    const position =
      rect && rect.width > 0 && rect.height > 0
        ? flow.screenToFlowPosition({
            x: rect.left + rect.width / 2,
            y: rect.top + rect.height / 2,
          })
        : FALLBACK_DROP;
    addNode(type, position);
  };

  const onDragOver = (event: DragEvent) => {
    if (!event.dataTransfer.types.includes(NODE_DRAG_TYPE)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
  };
  const onDrop = (event: DragEvent) => {
    const type = event.dataTransfer.getData(NODE_DRAG_TYPE);
    if (!type || !nodeKind(type)) return;
    event.preventDefault();
    addNode(type, flow.screenToFlowPosition({ x: event.clientX, y: event.clientY }));
  };

  const editSelected = (patch: Record<string, unknown>) => {
    if (!selectedId) return;
    setNodes((current) =>
      current.map((node) => {
        if (node.id !== selectedId) return node;
        const merged = { ...node.data.values, ...patch };
        const values = Object.fromEntries(
          Object.entries(merged).filter(([, value]) => value !== undefined),
        );
        return { ...node, data: { ...node.data, values } };
      }),
    );
  };
  const deleteSelected = () => {
    if (!selectedId) return;
    setNodes((current) => current.filter((node) => node.id !== selectedId));
    setEdges((current) =>
      current.filter((edge) => edge.source !== selectedId && edge.target !== selectedId),
    );
    setSelectedId(null);
  };

  const document = () => graphDocument(savedId, name, nodes, edges);
  const save = async () => {
    try {
      const outcome = await saveGraph(document());
      if (outcome.ok) {
        setSavedId(outcome.id);
        show('Saved ✓');
      } else {
        show(outcome.error ?? 'Save failed', true);
      }
    } catch {
      show('Save failed (agent offline?)', true);
    }
  };

  return (
    // The canvas takes every drag itself (panning, moving nodes, drawing edges): the widget's
    // frame is moved by its own bar only.
    <div
      data-no-drag
      data-testid="workflow-canvas"
      data-graph-id={savedId ?? ''}
      data-running={running ? 'true' : 'false'}
      className="flex h-full w-full min-w-0 flex-col bg-white"
    >
      <CanvasHeader
        name={name}
        onName={setName}
        onClose={onClose}
        onFit={() => void flow.fitView(FIT)}
        onSave={() => void save()}
        running={running}
        onRun={() => void run(document())}
        onStop={stop}
      />
      <div className="flex min-h-0 flex-1">
        <Palette onPick={addAtCentre} />
        <div ref={box} className="relative min-w-0 flex-1" onDragOver={onDragOver} onDrop={onDrop}>
          <ReactFlow<CanvasNode, CanvasEdge>
            nodes={shown}
            edges={edges}
            nodeTypes={NODE_TYPES}
            onNodesChange={onNodesChange}
            onEdgesChange={onEdgesChange}
            onConnect={onConnect}
            onConnectEnd={onConnectEnd}
            onNodeClick={(_, node) => {
              setSelectedId(node.id);
            }}
            onPaneClick={() => {
              setSelectedId(null);
            }}
            proOptions={{ hideAttribution: true }}
          >
            <Background variant={BackgroundVariant.Dots} gap={18} size={1} color="#D8D8DE" />
            <Controls showInteractive={false} />
            <MiniMap<CanvasNode>
              pannable
              zoomable
              nodeColor={(node) => nodeColour(node.data.wfType)}
            />
          </ReactFlow>
          <div className="pointer-events-none absolute inset-0 z-10">
            <Toast toast={toast} />
          </div>
        </div>
        {selected && (
          <Inspector
            node={selected}
            agents={graph.agents}
            personas={graph.personas}
            onChange={editSelected}
            onClose={() => {
              setSelectedId(null);
            }}
            onDelete={deleteSelected}
          />
        )}
      </div>
    </div>
  );
}

/** The graph editor with its own flow-view context, so any number can be open at once. */
export function WorkflowCanvas(props: WorkflowCanvasProps) {
  return (
    <ReactFlowProvider>
      <CanvasEditor {...props} />
    </ReactFlowProvider>
  );
}

export default WorkflowCanvas;
