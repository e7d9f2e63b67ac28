import type { SyntheticEvent } from 'react';
import { toNumber } from '../../fields';
import { GeneratedNode } from '../../GeneratedNode';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';

/**
 * A column of its children inside a form, so Enter in a one-line field
 * submits it; the page never reloads and no field value is collected.
 */
export function Form({ node, widgetId }: ControlProps) {
  const children = Array.isArray(node.children) ? (node.children as unknown[]) : [];
  const onSubmit = (event: SyntheticEvent) => {
    event.preventDefault();
    event.stopPropagation();
    sendControlAction(node, widgetId, 'form_submit');
  };
  return (
    <form
      data-control="form"
      onSubmit={onSubmit}
      onClick={stopAtControl}
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: toNumber(node.spacing) ?? 16,
        width: '100%',
      }}
    >
      {children.map((child, index) => (
        <GeneratedNode key={index} node={child} widgetId={widgetId} />
      ))}
      {/* Kept in the layout box (not display:none) so every engine treats it as the form's default button. */}
      <button
        type="submit"
        tabIndex={-1}
        aria-hidden="true"
        style={{
          position: 'absolute',
          width: 1,
          height: 1,
          padding: 0,
          margin: -1,
          overflow: 'hidden',
          clipPath: 'inset(50%)',
          border: 0,
        }}
      />
    </form>
  );
}
