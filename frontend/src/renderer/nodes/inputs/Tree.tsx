import { ChevronRight } from 'lucide-react';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { treeRows, type TreeRow } from './tree-rows';
import { useHover } from './useHover';

function Row({ row, onPick }: { row: TreeRow; onPick: () => void }) {
  const [hovered, hover] = useHover();
  const { item } = row;
  return (
    <div
      role="treeitem"
      data-level={row.level}
      onClick={onPick}
      {...hover}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        padding: '4px 8px',
        marginLeft: row.level * 16,
        borderRadius: 6,
        fontSize: 14,
        color: 'rgba(0,0,0,0.8)',
        cursor: 'pointer',
        background: hovered ? 'rgba(0,0,0,0.06)' : 'transparent',
      }}
    >
      {row.hasChildren ? (
        <ChevronRight size={14} aria-hidden="true" />
      ) : (
        <span style={{ width: 14, flexShrink: 0 }} />
      )}
      {item.icon !== undefined && item.icon !== null && (
        <NamedIcon name={item.icon} size={14} color="currentColor" />
      )}
      <span>{row.label}</span>
    </div>
  );
}

/** Every item of the tree, always open, indented 16 px per level. */
export function Tree({ node, widgetId }: ControlProps) {
  return (
    <div
      data-control="tree"
      role="tree"
      onClick={stopAtControl}
      style={{ fontFamily: CONTROL_FONT }}
    >
      {treeRows(node.items).map((row, index) => (
        <Row
          key={index}
          row={row}
          onPick={() => {
            sendControlAction(node, widgetId, 'tree_click', {
              item_id: row.item.id,
              label: row.label,
            });
          }}
        />
      ))}
    </div>
  );
}
