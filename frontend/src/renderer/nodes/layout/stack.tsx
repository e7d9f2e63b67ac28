import type { CSSProperties } from 'react';
import { toNumber } from '../../fields';
import type { NodeObject } from '../../family';
import { GeneratedNode } from '../../GeneratedNode';
import { typeText } from '../../type-text';
import { drawChild } from '../children';
import type { DrawerTable } from '../drawer';

type Place = 'flex-start' | 'center' | 'flex-end';

// Where children sit: [horizontal, vertical]; any other name is the top left.
const ALIGNMENTS: Readonly<Record<string, readonly [Place, Place]>> = {
  center: ['center', 'center'],
  bottomRight: ['flex-end', 'flex-end'],
  topRight: ['flex-end', 'flex-start'],
  bottomLeft: ['flex-start', 'flex-end'],
  topLeft: ['flex-start', 'flex-start'],
  centerLeft: ['flex-start', 'center'],
  centerRight: ['flex-end', 'center'],
};

function placeOf(alignment: unknown): readonly [Place, Place] {
  const named = typeof alignment === 'string' && Object.hasOwn(ALIGNMENTS, alignment);
  return (named ? ALIGNMENTS[alignment] : undefined) ?? ['flex-start', 'flex-start'];
}

const EDGES = ['left', 'top', 'right', 'bottom', 'width', 'height'] as const;

function PositionedChild({ node, widgetId }: { node: NodeObject; widgetId: string | undefined }) {
  const style: CSSProperties = { position: 'absolute' };
  for (const edge of EDGES) {
    const value = toNumber(node[edge]);
    if (value !== undefined) {
      style[edge] = value;
    }
  }
  return <div style={style}>{drawChild(node, widgetId)}</div>;
}

function isPositioned(child: unknown): child is NodeObject {
  return (
    typeof child === 'object' &&
    child !== null &&
    typeText((child as NodeObject).type) === 'positioned'
  );
}

export const STACK_DRAWERS: DrawerTable = {
  stack: (node, widgetId) => {
    const [horizontal, vertical] = placeOf(node.alignment);
    const children: unknown[] = Array.isArray(node.children) ? node.children : [];
    return (
      <div
        style={{
          position: 'relative',
          display: 'flex',
          justifyContent: horizontal,
          alignItems: vertical,
          overflow: node.clip === true ? 'hidden' : undefined,
        }}
      >
        {children.map((child, index) =>
          // A child's place in the list is its identity: the list comes afresh from the node.
          isPositioned(child) ? (
            <PositionedChild key={index} node={child} widgetId={widgetId} />
          ) : (
            <GeneratedNode key={index} node={child} widgetId={widgetId} />
          ),
        )}
      </div>
    );
  },
  // Outside a stack a positioned node is only its child.
  positioned: (node, widgetId) => drawChild(node, widgetId),
};
