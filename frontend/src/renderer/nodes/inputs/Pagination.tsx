import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { pick } from './node-fields';

function pageButton(disabled: boolean): string {
  return `rounded-sm border border-[rgba(0,0,0,0.1)] bg-[rgba(0,0,0,0.06)] px-3 py-1.5 text-[13px] font-semibold ${CONTROL_FONT} ${
    disabled ? 'cursor-not-allowed text-[rgba(0,0,0,0.3)]' : 'cursor-pointer text-[rgba(0,0,0,0.8)]'
  }`;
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
      className={`flex items-center gap-2.5 text-[13px] ${CONTROL_FONT}`}
    >
      <button
        type="button"
        disabled={atFirst}
        onClick={() => {
          go(page - 1);
        }}
        className={pageButton(atFirst)}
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
        className={pageButton(atLast)}
      >
        Next
      </button>
    </div>
  );
}
