import type { MouseEvent } from 'react';
import { toCssColor } from '../../colors';
import { GeneratedNode } from '../../GeneratedNode';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { actionName, isNodeObject, textOf } from './node-fields';
import { useHover } from './useHover';

/** A row of a leading node or icon, title over subtitle, and a trailing node or text. */
export function ListTile({ node, widgetId }: ControlProps) {
  const [hovered, hover] = useHover();
  const tappable = Boolean(node.onTap) || Boolean(node.action);

  const onClick = (event: MouseEvent) => {
    stopAtControl(event);
    if (tappable) {
      sendControlAction(node, widgetId, actionName(node.action, 'list_tile_tap'), {
        value: node.value,
      });
    }
  };

  let leading = null;
  if (isNodeObject(node.leading)) {
    leading = <GeneratedNode node={node.leading} widgetId={widgetId} />;
  } else if (node.icon !== undefined && node.icon !== null) {
    leading = (
      <NamedIcon name={node.icon} size={22} color={toCssColor(node.iconColor, 'rgba(0,0,0,0.5)')} />
    );
  }
  let trailing = null;
  if (isNodeObject(node.trailing)) {
    trailing = <GeneratedNode node={node.trailing} widgetId={widgetId} />;
  } else if (node.trailingText !== undefined && node.trailingText !== null) {
    trailing = (
      <span className="text-[13px] text-[rgba(0,0,0,0.4)]">{textOf(node.trailingText)}</span>
    );
  }

  return (
    <div
      data-control="list_tile"
      onClick={onClick}
      {...hover}
      className={`flex items-center gap-3.5 rounded-md px-4 py-3 ${CONTROL_FONT} ${
        tappable ? 'cursor-pointer' : 'cursor-default'
      } ${tappable && hovered ? 'bg-[rgba(0,0,0,0.04)]' : 'bg-transparent'}`}
    >
      {leading}
      <div className="min-w-0 flex-1">
        <div className="text-[14px] font-medium text-[rgba(0,0,0,0.9)]">{textOf(node.title)}</div>
        {node.subtitle !== undefined && node.subtitle !== null && (
          <div className="truncate text-[12px] text-[rgba(0,0,0,0.45)]">
            {textOf(node.subtitle)}
          </div>
        )}
      </div>
      {trailing}
    </div>
  );
}
