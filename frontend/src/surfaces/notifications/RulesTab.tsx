import { isObject, textOf, type Rules } from './records';
import { KeywordListEditor } from './KeywordListEditor';

const LISTS = [
  ['Spam Keywords (Drop)', '#FF3B30', 'spam_keywords', undefined],
  ['Critical Keywords (Elevate)', '#FF9500', 'critical_keywords', undefined],
  ['Blocked Apps', '#8E8E93', 'blocked_apps', 'Add app (bundle id)…'],
] as const;

const textsOf = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];

const levelOne = (rules: Rules) => (isObject(rules.level_1) ? rules.level_1 : {});
const contextual = (rules: Rules) =>
  Array.isArray(rules.level_3_contextual) ? (rules.level_3_contextual as unknown[]) : [];

export interface RulesTabProps {
  rules: Rules | null;
  onSave: (next: Rules) => void;
}

/** The sorting rules: three keyword lists and the contextual switches, saved whole. */
export function RulesTab({ rules, onSave }: RulesTabProps) {
  if (rules === null) {
    return <p style={{ color: '#8E8E93' }}>Loading rules...</p>;
  }
  const replaceList = (key: string, keywords: string[]) => {
    onSave({ ...rules, level_1: { ...levelOne(rules), [key]: keywords } });
  };
  const flip = (index: number) => {
    onSave({
      ...rules,
      level_3_contextual: contextual(rules).map((rule, i) =>
        i === index && isObject(rule) ? { ...rule, enabled: rule.enabled !== true } : rule,
      ),
    });
  };

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
      <h2 style={{ margin: 0, fontSize: 22, color: '#1D1D1F' }}>Rule Configuration Hub</h2>
      <section>
        <h3 style={{ margin: '0 0 12px', fontSize: 16 }}>Level 1: Fast Heuristics</h3>
        <div className="grid grid-cols-1 lg:grid-cols-3" style={{ gap: 12 }}>
          {LISTS.map(([title, color, key, placeholder]) => (
            <KeywordListEditor
              key={key}
              title={title}
              color={color}
              keywords={textsOf(levelOne(rules)[key])}
              onChange={(keywords) => {
                replaceList(key, keywords);
              }}
              {...(placeholder && { placeholder })}
            />
          ))}
        </div>
      </section>
      <section>
        <h3 style={{ margin: '0 0 12px', fontSize: 16 }}>Level 3: LLM Contextual Analysis</h3>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          {contextual(rules).map((rule, index) => {
            if (!isObject(rule)) return null;
            const enabled = rule.enabled === true;
            return (
              <div
                key={textOf(rule.id) || index}
                data-testid="contextual-rule"
                style={{
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'space-between',
                  gap: 12,
                  background: '#fff',
                  borderRadius: 12,
                  padding: '12px 16px',
                }}
              >
                <span style={{ fontSize: 13 }}>{textOf(rule.description)}</span>
                <button
                  type="button"
                  role="switch"
                  aria-checked={enabled}
                  aria-label={textOf(rule.description)}
                  onClick={() => {
                    flip(index);
                  }}
                  style={{
                    width: 44,
                    height: 26,
                    borderRadius: 13,
                    border: 'none',
                    padding: 3,
                    cursor: 'pointer',
                    background: enabled ? '#34C759' : '#D1D5DB',
                    display: 'flex',
                    justifyContent: enabled ? 'flex-end' : 'flex-start',
                  }}
                >
                  <span
                    style={{ width: 20, height: 20, borderRadius: '50%', background: '#fff' }}
                  />
                </button>
              </div>
            );
          })}
        </div>
      </section>
    </div>
  );
}
