import type { MouseEvent } from 'react';
import { guardLinkClick, isOutsideUrl, openExternalUrl } from '../../../lib/url-policy';
import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { pick, textOf } from './node-fields';

/**
 * A link in its colour. Its address only ever opens outside the desktop
 * (the system's browser), whatever `target` says: following it inside would
 * run the assistant's script in the page that holds the command bridge, or
 * replace the desktop. The action is sent either way.
 */
export function Link({ node, widgetId }: ControlProps) {
  const url = pick(node, 'url', 'href');
  const onClick = (event: MouseEvent) => {
    event.preventDefault();
    stopAtControl(event);
    openExternalUrl(url);
    sendControlAction(node, widgetId, 'link_click', { url });
  };

  return (
    <a
      data-control="link"
      href={isOutsideUrl(url) ? url : undefined}
      target="_blank"
      rel="noopener noreferrer"
      onClick={onClick}
      onAuxClick={(event) => {
        // A middle click would otherwise open the address in the desktop's own engine: it
        // opens outside like a primary click, and other buttons open nothing.
        stopAtControl(event);
        guardLinkClick(event, url);
      }}
      className={`cursor-pointer ${CONTROL_FONT} ${node.underline === false ? 'no-underline' : 'underline'}`}
      style={{
        color: toCssColor(node.color, CONTROL_BLUE),
        fontSize: toNumber(node.size) ?? 14,
      }}
    >
      {textOf(pick(node, 'label', 'text', 'content'), 'Link')}
    </a>
  );
}
