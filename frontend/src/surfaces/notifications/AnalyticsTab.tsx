import type { Analytics } from './records';
import { CARD, TAB_TITLE } from './tab-looks';

const FIGURES = [
  ['Total Processed', 'total_processed', 'text-ink'],
  ['Spam Dropped', 'spam_suppressed', 'text-red'],
  ['Critical Elevated', 'critical_elevated', 'text-orange'],
  ['LLM Summaries', 'llm_synthesized', 'text-blue'],
] as const;

/** The sorting pipeline's four figures. */
export function AnalyticsTab({ analytics }: { analytics: Analytics | null }) {
  return (
    <div>
      <h2 className={`${TAB_TITLE} mb-5`}>Triage Pipeline Analytics</h2>
      {analytics === null ? (
        <p className="text-grey">Loading analytics...</p>
      ) : (
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
          {FIGURES.map(([label, field, tone]) => {
            const value = analytics[field];
            return (
              <div
                key={field}
                data-testid="analytics-figure"
                data-field={field}
                className={`${CARD} p-5`}
              >
                <div className="text-[12px] text-grey">{label}</div>
                <div className={`text-[32px] font-bold ${tone}`}>
                  {typeof value === 'number' ? value : 0}
                </div>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
