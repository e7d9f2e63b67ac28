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
      className="flex w-full flex-col"
      style={{ gap: toNumber(node.spacing) ?? 16 }}
    >
      {children.map((child, index) => (
        <GeneratedNode key={index} node={child} widgetId={widgetId} />
      ))}
      {/* Kept in the layout box (not display:none) so every engine treats it as the form's default button. */}
      <button
        type="submit"
        tabIndex={-1}
        aria-hidden="true"
        className="absolute -m-px h-px w-px overflow-hidden border-none p-0 [clip-path:inset(50%)]"
      />
    </form>
  );
}
