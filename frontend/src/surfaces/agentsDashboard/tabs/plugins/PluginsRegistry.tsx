import { Plus } from 'lucide-react';
import { useState } from 'react';
import type { AgentRecord } from '../../agent-records';
import type { DashboardTabProps } from '../../tab-props';
import { ImportPluginDialog } from './ImportPluginDialog';
import { PluginCard } from './PluginCard';
import { removePlugin } from './plugin-requests';

/** "{n} Active": the records whose `active` is exactly true. */
export const activeCount = (records: readonly AgentRecord[]) =>
  records.filter((record) => record.active === true).length;

/** The Plugins tab: the agent's own plugins, from the dashboard's records, imported and removed here. */
export function PluginsRegistry({ plugins }: DashboardTabProps) {
  const { records, loading, reload } = plugins;
  const [importing, setImporting] = useState(false);

  const remove = (record: AgentRecord) => {
    removePlugin(typeof record.name === 'string' ? record.name : '').then(
      reload,
      (error: unknown) => {
        console.error('Error removing the plugin:', error);
      },
    );
  };

  return (
    <section data-testid="plugins-registry" className="flex flex-col gap-6 p-8 pr-16">
      <header className="flex items-start gap-3">
        <div>
          <h2 className="m-0 text-2xl font-bold text-ink">Plugins Registry</h2>
          <p className="m-0 mt-1 text-sm text-ink/60">Manage active plugins and capabilities</p>
        </div>
        <span
          data-testid="active-count"
          className="mt-1 rounded-full bg-green/10 px-2.5 py-0.5 text-xs font-semibold text-green"
        >
          {`${String(activeCount(records))} Active`}
        </span>
      </header>
      {loading ? (
        <p className="m-0 text-sm text-grey">Loading…</p>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(260px,1fr))] gap-4">
          <button
            type="button"
            onClick={() => {
              setImporting(true);
            }}
            className="flex min-h-[140px] cursor-pointer flex-col items-center justify-center gap-1 rounded-md border-2 border-dashed border-black/15 bg-transparent text-ink/60 hover:border-blue hover:text-blue"
          >
            <Plus size={22} aria-hidden="true" />
            <span className="text-sm font-semibold">Connect Plugin</span>
            <span className="text-xs">Expand capabilities</span>
          </button>
          {records.map((record, index) => (
            <PluginCard
              // Two records may share a name.
              key={`${String(index)}:${String(record.name)}`}
              agent={record}
              onRemove={remove}
            />
          ))}
        </div>
      )}
      {importing && (
        <ImportPluginDialog
          onClose={() => {
            setImporting(false);
          }}
          onAdded={reload}
        />
      )}
    </section>
  );
}
