import type { Analytics } from './records';

const FIGURES = [
  ['Total Processed', 'total_processed', '#1D1D1F'],
  ['Spam Dropped', 'spam_suppressed', '#FF3B30'],
  ['Critical Elevated', 'critical_elevated', '#FF9500'],
  ['LLM Summaries', 'llm_synthesized', '#007AFF'],
] as const;

/** The sorting pipeline's four figures. */
export function AnalyticsTab({ analytics }: { analytics: Analytics | null }) {
  return (
    <div>
      <h2 style={{ margin: '0 0 20px', fontSize: 22, color: '#1D1D1F' }}>
        Triage Pipeline Analytics
      </h2>
      {analytics === null ? (
        <p style={{ color: '#8E8E93' }}>Loading analytics...</p>
      ) : (
        <div className="grid grid-cols-2 lg:grid-cols-4" style={{ gap: 12 }}>
          {FIGURES.map(([label, field, color]) => {
            const value = analytics[field];
            return (
              <div
                key={field}
                data-testid="analytics-figure"
                data-field={field}
                style={{
                  background: '#fff',
                  borderRadius: 16,
                  padding: 20,
                  boxShadow: '0 1px 3px rgba(0,0,0,0.06)',
                }}
              >
                <div style={{ fontSize: 12, color: '#8E8E93' }}>{label}</div>
                <div style={{ fontSize: 32, fontWeight: 700, color }}>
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
