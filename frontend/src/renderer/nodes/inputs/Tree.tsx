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
      className={`flex cursor-pointer items-center gap-1.5 rounded-[6px] px-2 py-1 text-[14px] text-[rgba(0,0,0,0.8)] ${
        hovered ? 'bg-[rgba(0,0,0,0.06)]' : 'bg-transparent'
      }`}
      style={{ marginLeft: row.level * 16 }}
    >
      {row.hasChildren ? (
        <ChevronRight size={14} aria-hidden="true" />
      ) : (
        <span className="w-3.5 shrink-0" />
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
    <div data-control="tree" role="tree" onClick={stopAtControl} className={CONTROL_FONT}>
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
