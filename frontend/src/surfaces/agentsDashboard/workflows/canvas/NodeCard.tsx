import { Handle, Position, type Node, type NodeProps } from '@xyflow/react';
import { RUN_STATUS_COLOURS, nodeKind, outputsOf } from '../model';
import type { CanvasNodeData } from './canvas-graph';
import { NodeTypeIcon, nodeColour, nodeSummary, nodeTitle } from './node-look';

type WfNode = Node<CanvasNodeData, 'wf'>;

const IDLE_BORDER = '#E5E5EA';
const PORT_SIZE = 9; // px

/**
 * The card every node type is drawn with. Colours come from the node's type and run status,
 * so they are set inline; the rest of the look is classes.
 */
export function NodeCard({ id, data, selected }: NodeProps<WfNode>) {
  const { wfType, values, status } = data;
  const colour = nodeColour(wfType);
  const statusColour = status ? RUN_STATUS_COLOURS[status] : undefined;
  const border = selected ? colour : (statusColour ?? IDLE_BORDER);
  const ports = outputsOf(wfType, values);
  const busy = status === 'running' || status === 'waiting_for_user';
  const summary = nodeSummary(wfType, values);
  return (
    <div
      data-testid="wf-node"
      data-node-id={id}
      data-node-type={wfType}
      data-status={status ?? ''}
      data-selected={selected ? 'true' : 'false'}
      className="relative min-w-[184px] rounded-md bg-white text-ink"
      style={{
        border: `1.5px solid ${border}`,
        boxShadow: selected ? `0 0 0 3px ${colour}33` : undefined,
      }}
    >
      {nodeKind(wfType)?.hasInput !== false && (
        <Handle
          type="target"
          position={Position.Left}
          id="in"
          style={{
            width: PORT_SIZE,
            height: PORT_SIZE,
            background: colour,
            border: '2px solid #fff',
          }}
        />
      )}
      <div className="flex items-center gap-2 px-2.5 py-2">
        <div
          className="flex h-6 w-6 shrink-0 items-center justify-center rounded-[6px]"
          style={{ background: colour }}
        >
          <NodeTypeIcon type={wfType} size={14} />
        </div>
        <div className="min-w-0 flex-1">
          <div data-testid="wf-node-title" className="text-[13px] font-semibold leading-tight">
            {nodeTitle(wfType, values)}
          </div>
          {summary && (
            <div
              data-testid="wf-node-summary"
              className="max-w-[150px] overflow-hidden text-ellipsis whitespace-nowrap text-[11px] text-grey"
            >
              {summary}
            </div>
          )}
        </div>
        {busy && (
          <span
            data-testid="wf-node-running"
            className="wf-running-dot h-2 w-2 shrink-0 rounded-full"
            style={{
              background: RUN_STATUS_COLOURS.running,
              boxShadow: `0 0 6px ${RUN_STATUS_COLOURS.running}`,
            }}
          />
        )}
      </div>
      {ports.length > 0 && (
        <div className="border-t border-black/5 py-1">
          {ports.map((port) => (
            <div
              key={port.id}
              data-testid="wf-node-port"
              data-port={port.id}
              className="relative flex h-5 items-center justify-end pr-3 text-[11px] font-medium"
              style={{ color: port.color }}
            >
              {port.label}
              <Handle
                type="source"
                position={Position.Right}
                id={port.id}
                style={{
                  width: PORT_SIZE,
                  height: PORT_SIZE,
                  background: port.color,
                  border: '2px solid #fff',
                }}
              />
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
