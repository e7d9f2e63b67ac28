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
        className="box-border flex cursor-crosshair items-center justify-center rounded-md border-2 border-dashed border-[rgba(0,0,0,0.2)] bg-[rgba(0,0,0,0.04)] font-[cursive] text-[24px] text-[rgba(0,0,0,0.3)] select-none"
        style={{ height: toNumber(node.height) ?? 150 }}
      >
        Sign Here
      </div>
    </div>
  );
}
