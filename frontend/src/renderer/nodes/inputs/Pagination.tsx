import type { CSSProperties } from 'react';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { pick } from './node-fields';

function pageButton(disabled: boolean): CSSProperties {
  return {
    padding: '6px 12px',
    background: 'rgba(0,0,0,0.06)',
    border: '1px solid rgba(0,0,0,0.1)',
    borderRadius: 8,
    fontFamily: CONTROL_FONT,
    fontSize: 13,
    fontWeight: 600,
    color: disabled ? 'rgba(0,0,0,0.3)' : 'rgba(0,0,0,0.8)',
    cursor: disabled ? 'not-allowed' : 'pointer',
  };
}

/** "Prev", "Page n of m", "Next": asks for the next page; it keeps showing the node's page. */
export function Pagination({ node, widgetId }: ControlProps) {
  const page = toNumber(pick(node, 'page', 'current')) ?? 1;
  const total = toNumber(pick(node, 'total', 'count')) ?? 1;
  const atFirst = page <= 1;
  const atLast = page >= total;
  const go = (to: number) => {
    sendControlAction(node, widgetId, 'page_changed', { page: to });
  };

  return (
    <div
      data-control="pagination"
      onClick={stopAtControl}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        fontFamily: CONTROL_FONT,
        fontSize: 13,
      }}
    >
      <button
        type="button"
        disabled={atFirst}
        onClick={() => {
          go(page - 1);
        }}
        style={pageButton(atFirst)}
      >
        Prev
      </button>
      <span>
        Page <strong>{page}</strong> of {total}
      </span>
      <button
        type="button"
        disabled={atLast}
        onClick={() => {
          go(page + 1);
        }}
        style={pageButton(atLast)}
      >
        Next
      </button>
    </div>
  );
}
