import { memo, useMemo } from 'react';
import type { RunStatus } from '../model';
import type { GraphPicture } from './library-model';
import { PREVIEW_BOX_HEIGHT, PREVIEW_BOX_WIDTH, previewLayout } from './preview-layout';

export interface GraphPreviewProps {
  picture: GraphPicture;
  width?: number;
  height?: number;
  /** Node id → run status: outlines the nodes, and fades skipped ones. */
  statuses?: ReadonlyMap<string, RunStatus> | undefined;
}

/** A small picture of a workflow's graph: a box per node, a curve per edge; "empty" for none. */
export const GraphPreview = memo(function GraphPreview({
  picture,
  width = 240,
  height = 96,
  statuses,
}: GraphPreviewProps) {
  const layout = useMemo(
    () => previewLayout(picture, width, height, statuses),
    [picture, width, height, statuses],
  );
  return (
    <svg
      data-testid="graph-preview"
      width={width}
      height={height}
      viewBox={`0 0 ${String(width)} ${String(height)}`}
      className="block"
      aria-hidden="true"
    >
      {layout.boxes.length === 0 ? (
        <text
          x={width / 2}
          y={height / 2}
          textAnchor="middle"
          dominantBaseline="middle"
          className="fill-grey text-xs"
        >
          empty
        </text>
      ) : (
        <>
          {layout.edges.map((path, index) => (
            <path key={index} d={path} fill="none" stroke="#000" strokeOpacity={0.18} />
          ))}
          {layout.boxes.map((box, index) => (
            <rect
              key={index}
              data-node-id={box.id}
              data-status={box.status ?? ''}
              x={box.x}
              y={box.y}
              width={PREVIEW_BOX_WIDTH}
              height={PREVIEW_BOX_HEIGHT}
              rx={3}
              fill={box.fill}
              fillOpacity={box.fillOpacity}
              {...(box.stroke && { stroke: box.stroke, strokeWidth: 1.5 })}
            />
          ))}
        </>
      )}
    </svg>
  );
});
