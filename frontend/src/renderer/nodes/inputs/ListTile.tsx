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
      <span style={{ fontSize: 13, color: 'rgba(0,0,0,0.4)' }}>{textOf(node.trailingText)}</span>
    );
  }

  return (
    <div
      data-control="list_tile"
      onClick={onClick}
      {...hover}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 14,
        padding: '12px 16px',
        borderRadius: 12,
        fontFamily: CONTROL_FONT,
        cursor: tappable ? 'pointer' : 'default',
        background: tappable && hovered ? 'rgba(0,0,0,0.04)' : 'transparent',
      }}
    >
      {leading}
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 14, fontWeight: 500, color: 'rgba(0,0,0,0.9)' }}>
          {textOf(node.title)}
        </div>
        {node.subtitle !== undefined && node.subtitle !== null && (
          <div
            style={{
              fontSize: 12,
              color: 'rgba(0,0,0,0.45)',
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {textOf(node.subtitle)}
          </div>
        )}
      </div>
      {trailing}
    </div>
  );
}
