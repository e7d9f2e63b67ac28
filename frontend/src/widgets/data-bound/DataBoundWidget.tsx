import { Database } from 'lucide-react';
import { clockTime24 } from '../../lib/clock-time';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { SpinningRing } from '../../ui/SpinningRing';
import { DataValue } from './DataValue';
import { refreshInterval, useDataSource } from './useDataSource';

function textField(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

/** A live value of a URL, refreshed on a timer, as a big number, JSON or text. */
export function DataBoundWidget({ node }: RegisteredNodeProps) {
  const source = textField(node.dataSource, '');
  const display = textField(node.display, 'text');
  const label = textField(node.label, 'Data');
  const intervalMs = refreshInterval(node.refreshMs);
  const { data, error, loading, answeredAt } = useDataSource(source, intervalMs);
  const timerOn = intervalMs > 0;

  let body;
  if (loading) {
    body = (
      <div className="flex justify-center py-4">
        <SpinningRing size={20} />
      </div>
    );
  } else if (error !== null) {
    body = (
      <div
        data-testid="data-error"
        role="alert"
        className="rounded-sm bg-red/10 px-3 py-2 text-xs break-words text-red"
      >
        {error}
      </div>
    );
  } else {
    body = <DataValue data={data} display={display} />;
  }

  return (
    <div
      data-testid="data-bound"
      data-state={loading ? 'loading' : error !== null ? 'error' : 'data'}
      className="flex w-full min-w-[180px] flex-col gap-3 rounded-lg bg-white p-4 font-nunito-sans text-ink"
    >
      <div className="flex items-center gap-2">
        <Database size={16} className="shrink-0 text-blue" aria-hidden="true" />
        <span className="min-w-0 flex-1 truncate text-xs font-semibold tracking-wide text-grey [font-variant:small-caps]">
          {label}
        </span>
        {answeredAt !== null && (
          <span data-testid="data-time" className="text-[11px] text-grey tabular-nums">
            {clockTime24(answeredAt)}
          </span>
        )}
        {timerOn && (
          <span
            data-testid="data-dot"
            data-failed={error !== null ? 'true' : 'false'}
            className={`size-2 shrink-0 rounded-full ${error !== null ? 'bg-red' : 'bg-green'}`}
          />
        )}
      </div>
      <div className="min-w-0">{body}</div>
      <div
        data-testid="data-footer"
        className="flex gap-2 border-t border-black/5 pt-2 text-[11px] text-grey"
      >
        <span className="min-w-0 flex-1 truncate">{`Source: ${source}`}</span>
        {timerOn && <span>{`⟳ ${Math.round(intervalMs / 1000)}s`}</span>}
      </div>
    </div>
  );
}
