import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { FieldLabel } from './FieldLabel';
import { CONTROL_FONT, controlWidth } from './look';

/** The engine's file field; reports the first chosen file's name, size and type, never its content. */
export function FileField({ node, widgetId }: ControlProps) {
  return (
    <div data-control="file" onClick={stopAtControl} style={{ width: controlWidth(node) }}>
      <FieldLabel text={node.label} />
      <input
        type="file"
        accept={typeof node.accept === 'string' ? node.accept : undefined}
        multiple={node.multiple === true}
        onChange={(e) => {
          const file = e.target.files?.[0];
          if (file) {
            sendControlAction(node, widgetId, 'file_selected', {
              name: file.name,
              size: file.size,
              type: file.type,
            });
          }
        }}
        style={{
          boxSizing: 'border-box',
          width: '100%',
          padding: '8px 12px',
          fontSize: 13,
          fontFamily: CONTROL_FONT,
          background: 'rgba(0,0,0,0.06)',
          border: '1.5px dashed rgba(0,0,0,0.2)',
          borderRadius: 10,
          cursor: 'pointer',
        }}
      />
    </div>
  );
}
