// Where the small picture of a workflow draws its boxes and curves: positions scaled into the
// picture over their span, boxes filled by node type and outlined by run status.
import { RUN_STATUS_COLOURS, nodeKind, type RunStatus } from '../model';
import type { GraphPicture } from './library-model';

export const PREVIEW_MARGIN = 14;
export const PREVIEW_BOX_WIDTH = 26;
export const PREVIEW_BOX_HEIGHT = 12;
/** How a node of a type the catalogue does not know is filled. */
export const PREVIEW_UNKNOWN_FILL = '#666';

export interface PreviewBox {
  id: string;
  x: number;
  y: number;
  fill: string;
  /** 0.9, or 0.35 for a skipped node. */
  fillOpacity: number;
  /** The status colour of the outline; null without a status. */
  stroke: string | null;
  status: RunStatus | null;
}

export interface PreviewLayout {
  boxes: PreviewBox[];
  /** SVG path data of each edge whose two ends exist. */
  edges: string[];
}

/** The lowest of `values` and their span (a span of 0 counts as 1); 0 and 1 for none. */
function range(values: number[]): { low: number; span: number } {
  if (values.length === 0) return { low: 0, span: 1 };
  let low = Infinity;
  let high = -Infinity;
  for (const value of values) {
    if (value < low) low = value;
    if (value > high) high = value;
  }
  return { low, span: high - low || 1 };
}

const round = (value: number) => Math.round(value * 100) / 100;

/** The picture of `picture` in `width` × `height`, with `statuses` outlining the nodes. */
export function previewLayout(
  picture: GraphPicture,
  width: number,
  height: number,
  statuses?: ReadonlyMap<string, RunStatus>,
): PreviewLayout {
  const placed = picture.nodes.filter((node) => node.x !== null && node.y !== null);
  const xs = range(placed.map((node) => node.x ?? 0));
  const ys = range(placed.map((node) => node.y ?? 0));
  const spanX = width - 2 * PREVIEW_MARGIN - PREVIEW_BOX_WIDTH;
  const spanY = height - 2 * PREVIEW_MARGIN - PREVIEW_BOX_HEIGHT;
  const at = new Map<string, PreviewBox>();
  const boxes = picture.nodes.map((node): PreviewBox => {
    // A node without a position sits at the span's start, where the lowest position goes.
    const x = PREVIEW_MARGIN + (((node.x ?? xs.low) - xs.low) / xs.span) * spanX;
    const y = PREVIEW_MARGIN + (((node.y ?? ys.low) - ys.low) / ys.span) * spanY;
    const status = statuses?.get(node.id) ?? null;
    const box: PreviewBox = {
      id: node.id,
      x: round(x),
      y: round(y),
      fill: nodeKind(node.type)?.color ?? PREVIEW_UNKNOWN_FILL,
      fillOpacity: status === 'skipped' ? 0.35 : 0.9,
      stroke: status ? RUN_STATUS_COLOURS[status] : null,
      status,
    };
    if (!at.has(node.id)) at.set(node.id, box);
    return box;
  });
  const edges: string[] = [];
  for (const edge of picture.edges) {
    const from = at.get(edge.source);
    const to = at.get(edge.target);
    if (!from || !to) continue;
    const startX = from.x + PREVIEW_BOX_WIDTH;
    const startY = from.y + PREVIEW_BOX_HEIGHT / 2;
    const endY = to.y + PREVIEW_BOX_HEIGHT / 2;
    // Both control points halfway between the two boxes' centres, at each end's height.
    const midX = round((from.x + to.x + PREVIEW_BOX_WIDTH) / 2);
    edges.push(
      `M ${String(startX)} ${String(startY)} C ${String(midX)} ${String(startY)}, ${String(
        midX,
      )} ${String(endY)}, ${String(to.x)} ${String(endY)}`,
    );
  }
  return { boxes, edges };
}
