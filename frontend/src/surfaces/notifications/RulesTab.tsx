import { isObject, textOf, type Rules } from './records';
import { KeywordListEditor } from './KeywordListEditor';
import { TAB_TITLE } from './tab-looks';

const LISTS = [
  ['Spam Keywords (Drop)', 'red', 'spam_keywords', undefined],
  ['Critical Keywords (Elevate)', 'orange', 'critical_keywords', undefined],
  ['Blocked Apps', 'grey', 'blocked_apps', 'Add app (bundle id)…'],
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
    return <p className="text-grey">Loading rules...</p>;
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
    <div className="flex flex-col gap-6">
      <h2 className={TAB_TITLE}>Rule Configuration Hub</h2>
      <section>
        <h3 className={SECTION_TITLE}>Level 1: Fast Heuristics</h3>
        <div className="grid grid-cols-1 gap-3 lg:grid-cols-3">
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
        <h3 className={SECTION_TITLE}>Level 3: LLM Contextual Analysis</h3>
        <div className="flex flex-col gap-2">
          {contextual(rules).map((rule, index) => {
            if (!isObject(rule)) return null;
            const enabled = rule.enabled === true;
            return (
              <div
                key={textOf(rule.id) || index}
                data-testid="contextual-rule"
                className="flex items-center justify-between gap-3 rounded-md bg-white px-4 py-3"
              >
                <span className="text-[13px]">{textOf(rule.description)}</span>
                <button
                  type="button"
                  role="switch"
                  aria-checked={enabled}
                  aria-label={textOf(rule.description)}
                  onClick={() => {
                    flip(index);
                  }}
                  className={`flex h-[26px] w-11 cursor-pointer rounded-[13px] border-none p-[3px] ${
                    enabled ? 'justify-end bg-green' : 'justify-start bg-[#D1D5DB]'
                  }`}
                >
                  <span className="size-5 rounded-full bg-white" />
                </button>
              </div>
            );
          })}
        </div>
      </section>
    </div>
  );
}

const SECTION_TITLE = 'mx-0 mt-0 mb-3 text-[16px]';
