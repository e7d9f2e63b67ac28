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
        className={`w-full cursor-pointer rounded-[10px] border-[1.5px] border-dashed border-[rgba(0,0,0,0.2)] bg-[rgba(0,0,0,0.06)] px-3 py-2 text-[13px] ${CONTROL_FONT}`}
      />
    </div>
  );
}
