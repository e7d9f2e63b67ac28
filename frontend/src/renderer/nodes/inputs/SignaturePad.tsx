import type { MouseEvent } from 'react';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { controlWidth } from './look';

/** A dashed box saying "Sign Here"; a click on it reports a signature (strokes are not kept). */
export function SignaturePad({ node, widgetId }: ControlProps) {
  const onBox = (event: MouseEvent) => {
    stopAtControl(event);
    sendControlAction(node, widgetId, 'signature_captured');
  };
  return (
    <div data-control="signature_pad" onClick={stopAtControl} style={{ width: controlWidth(node) }}>
      <FieldLabel text={node.label} />
      <div
        data-part="pad"
        onClick={onBox}
        style={{
          boxSizing: 'border-box',
          height: toNumber(node.height) ?? 150,
          background: 'rgba(0,0,0,0.04)',
          borderRadius: 12,
          border: '2px dashed rgba(0,0,0,0.2)',
          cursor: 'crosshair',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          fontSize: 24,
          fontFamily: 'cursive',
          color: 'rgba(0,0,0,0.3)',
          userSelect: 'none',
        }}
      >
        Sign Here
      </div>
    </div>
  );
}
