import { describe, expect, it } from 'vitest';
import { PROVIDERS, STEPS } from './steps';
import {
  back,
  buildSettings,
  canMoveOn,
  choose,
  moveOn,
  skip,
  type WizardPosition,
} from './settings';

// A user's walk through the wizard: typing into a field, choosing a provider, or a button.
type Act = { type: string; value: string } | { choose: string } | 'continue' | 'skip' | 'back';

const provider = STEPS[1]?.fields[0] ?? { key: 'missing', label: '' };
const endpointOf = (value: string) => PROVIDERS.find((p) => p.value === value)?.endpoint;
const OPENROUTER = endpointOf('openrouter');
const GROQ = endpointOf('groq');

function walk(acts: readonly Act[]): WizardPosition {
  let at: WizardPosition = { step: 0, values: {} };
  for (const act of acts) {
    if (act === 'continue') at = moveOn(at);
    else if (act === 'skip') at = skip(at);
    else if (act === 'back') at = back(at);
    else if ('choose' in act) at = { ...at, values: choose(at.values, provider, act.choose) };
    else at = { ...at, values: { ...at.values, [act.type]: act.value } };
  }
  return at;
}

const named: Act[] = [{ type: 'USER_NAME', value: '  Ada ' }, 'continue'];
const toEnd = (from: number): Act[] => Array.from({ length: 6 - from }, () => 'skip');

describe('the settings the wizard saves', () => {
  it.each<[string, Act[], Record<string, string | undefined>]>([
    [
      'an untouched provider: openrouter with its endpoint, the name trimmed',
      [...named, 'continue', ...toEnd(2)],
      {
        USER_NAME: 'Ada',
        LLM_PROVIDER: 'openrouter',
        LLM_URL: OPENROUTER,
        ONBOARDING_COMPLETE: 'true',
      },
    ],
    [
      'a chosen provider brings its endpoint; blanks-only values are not sent',
      [
        ...named,
        { choose: 'groq' },
        { type: 'LLM_MODEL', value: '   ' },
        { type: 'LLM_API_KEY', value: ' gsk-1 ' },
        'continue',
        { type: 'SMTP_USER', value: '\t' },
        'continue',
        ...toEnd(3),
      ],
      {
        USER_NAME: 'Ada',
        LLM_PROVIDER: 'groq',
        LLM_URL: GROQ,
        LLM_API_KEY: 'gsk-1',
        ONBOARDING_COMPLETE: 'true',
      },
    ],
    [
      'skipping the provider step drops its values and the endpoint of the provider chosen',
      [...named, { choose: 'ollama' }, { type: 'LLM_API_KEY', value: 'k' }, 'skip', ...toEnd(2)],
      { USER_NAME: 'Ada', ONBOARDING_COMPLETE: 'true' },
    ],
    [
      'skipping a step after going back to it drops what it held, nothing else',
      [
        ...named,
        'continue',
        { type: 'SMTP_USER', value: 'ada@example.com' },
        'continue',
        { type: 'TELEGRAM_BOT_TOKEN', value: '1:A' },
        'back',
        'skip',
        'continue',
        ...toEnd(4),
      ],
      {
        USER_NAME: 'Ada',
        LLM_PROVIDER: 'openrouter',
        LLM_URL: OPENROUTER,
        TELEGRAM_BOT_TOKEN: '1:A',
        ONBOARDING_COMPLETE: 'true',
      },
    ],
    [
      'going back to the start keeps the values typed later',
      [
        ...named,
        'skip',
        { type: 'SMTP_USER', value: 'ada@example.com' },
        'back',
        'back',
        'continue',
        'skip',
        'continue',
        ...toEnd(3),
      ],
      { USER_NAME: 'Ada', SMTP_USER: 'ada@example.com', ONBOARDING_COMPLETE: 'true' },
    ],
    ['nothing entered at all still marks the setup complete', [], { ONBOARDING_COMPLETE: 'true' }],
  ])('%s', (_case, acts, settings) => {
    expect(buildSettings(walk(acts).values)).toEqual(settings);
  });

  it('holds the name step until a name that is not blank is typed', () => {
    expect(canMoveOn(0, {})).toBe(false);
    expect(canMoveOn(0, { USER_NAME: '   ' })).toBe(false);
    expect(walk([{ type: 'USER_NAME', value: ' ' }, 'continue', 'skip']).step).toBe(0);
    expect(walk(named).step).toBe(1);
    expect(canMoveOn(6, {})).toBe(true);
  });

  it('reaches the closing page after six steps and stays there', () => {
    expect(walk([...named, ...toEnd(1), 'continue', 'skip']).step).toBe(6);
  });
});
