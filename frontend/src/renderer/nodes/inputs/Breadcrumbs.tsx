import { Fragment } from 'react';
import { toCssColor } from '../../colors';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { isNodeObject, pick, textOf } from './node-fields';

function readCrumbs(list: unknown): { label: string; value: unknown }[] {
  if (!Array.isArray(list)) {
    return [];
  }
  return (list as unknown[]).map((item) => {
    if (isNodeObject(item)) {
      const label = textOf(pick(item, 'label', 'text'));
      return { label, value: pick(item, 'value') ?? label };
    }
    return { label: textOf(item), value: textOf(item) };
  });
}

/** A wrapping trail of items separated by "/", the last one the current place. */
export function Breadcrumbs({ node, widgetId }: ControlProps) {
  const crumbs = readCrumbs(node.items);
  const color = toCssColor(node.color, CONTROL_BLUE);

  return (
    <nav
      data-control="breadcrumbs"
      onClick={stopAtControl}
      className={`flex flex-wrap items-center gap-1.5 text-[13px] ${CONTROL_FONT}`}
    >
      {crumbs.map((crumb, index) => {
        const last = index === crumbs.length - 1;
        return (
          <Fragment key={index}>
            {index > 0 && <span className="text-[rgba(0,0,0,0.3)]">/</span>}
            <span
              role="link"
              onClick={() => {
                sendControlAction(node, widgetId, 'breadcrumb_click', {
                  index,
                  value: crumb.value,
                });
              }}
              className={`cursor-pointer ${last ? 'font-semibold text-[rgba(0,0,0,0.9)]' : 'font-normal'}`}
              style={last ? undefined : { color }}
            >
              {crumb.label}
            </span>
          </Fragment>
        );
      })}
    </nav>
  );
}
