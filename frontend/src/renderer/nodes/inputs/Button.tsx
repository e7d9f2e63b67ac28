import { useState, type CSSProperties, type MouseEvent } from 'react';
import { openExternalUrl } from '../../../lib/url-policy';
import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { actionName, pick, textOf } from './node-fields';

type Variant = 'filled' | 'outlined' | 'text';

const variantOf = (value: unknown): Variant =>
  value === 'outlined' || value === 'text' ? value : 'filled';

function variantLook(variant: Variant, color: string): CSSProperties {
  if (variant === 'outlined') {
    return { backgroundColor: 'transparent', color, border: `1.5px solid ${color}` };
  }
  if (variant === 'text') {
    return { backgroundColor: 'transparent', color, border: 'none' };
  }
  return { backgroundColor: color, color: '#fff', border: 'none' };
}

/**
 * A generated button: three variants, pressed scale, optional icon; a click
 * opens its address (if any) outside the desktop, then sends the action.
 * Disabled, it does nothing.
 */
export function Button({ node, widgetId }: ControlProps) {
  const [pressed, setPressed] = useState(false);
  const label = textOf(pick(node, 'label', 'text', 'content'), 'Button');
  const variant = variantOf(node.variant);
  const color = toCssColor(node.color, CONTROL_BLUE);
  const disabled = node.disabled === true;

  const onClick = (event: MouseEvent) => {
    stopAtControl(event);
    if (disabled) {
      return;
    }
    // The address opens only outside the desktop, whatever `target` names:
    // inside, the assistant's script would run beside the command bridge.
    openExternalUrl(pick(node, 'url', 'href'));
    sendControlAction(node, widgetId, actionName(node.action, 'button_press'), {
      label,
      value: node.value,
    });
  };

  return (
    <button
      type="button"
      data-control="button"
      aria-disabled={disabled}
      onClick={onClick}
      onPointerDown={() => {
        setPressed(!disabled);
      }}
      onPointerUp={() => {
        setPressed(false);
      }}
      onPointerLeave={() => {
        setPressed(false);
      }}
      className={`inline-flex min-w-16 items-center justify-center gap-2 rounded-md px-5 py-2.5 text-[14px] font-semibold [transition:all_0.15s] ${CONTROL_FONT} ${
        pressed ? '[transform:scale(0.97)]' : ''
      } ${disabled ? 'cursor-not-allowed opacity-45' : 'cursor-pointer'}`}
      style={{ borderRadius: toNumber(node.borderRadius), ...variantLook(variant, color) }}
    >
      {node.icon !== undefined && node.icon !== null && (
        <NamedIcon name={node.icon} size={16} color={variant === 'filled' ? '#fff' : color} />
      )}
      {label}
    </button>
  );
}
