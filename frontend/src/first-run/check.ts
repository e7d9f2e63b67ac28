import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { runDemo } from '../desktop/chat-bar/ask-agent';
import { firstRunStore } from './first-run-store';

/** The pause before a development agent's demo request. */
export const DEMO_DELAY_MS = 50;
/**
 * How long the check waits for the agent's answer: it is a small local
 * lookup; an agent that hangs on it gets neither wizard nor demo.
 */
export const ONBOARDING_DEADLINE_MS = 10_000;

export type FirstRunOutcome = 'demo' | 'wizard' | 'nothing';

/**
 * Asks the agent whether its setup is done. Only an ok JSON answer counts: a
 * failed or non-2xx request is no evidence of a development agent, so it
 * neither sends "demo" to a production agent nor opens the wizard.
 */
export async function askOnboarding(): Promise<FirstRunOutcome> {
  try {
    const response = await withTimeLimit(
      'the onboarding answer',
      ONBOARDING_DEADLINE_MS,
      (signal) => apiFetch(`${baseUrl}/api/onboarding`, { signal }),
    );
    if (!response.ok) return 'nothing';
    const reply = (await response.json()) as { dev?: unknown; complete?: unknown } | null;
    if (reply?.dev) return 'demo';
    return reply?.complete ? 'nothing' : 'wizard';
  } catch {
    return 'nothing';
  }
}

interface DesktopHost {
  checked: boolean;
  demoTimer?: ReturnType<typeof setTimeout>;
}

// The mounted desktop, if any: a result that arrives once it is gone is dropped.
let host: DesktopHost | null = null;

/** Called by the desktop while it is mounted; returns its detach. */
export function attachFirstRun(): () => void {
  const mine: DesktopHost = { checked: false };
  host = mine;
  return () => {
    clearTimeout(mine.demoTimer);
    if (host === mine) host = null;
    firstRunStore.set((s) => (s.wizard ? { ...s, wizard: false } : s));
  };
}

/** The first-run check, once per desktop: the demo, the wizard, or nothing. */
export function runFirstRunCheck(): void {
  const mine = host;
  if (!mine || mine.checked) return;
  mine.checked = true;
  void askOnboarding().then((outcome) => {
    if (host !== mine) return;
    if (outcome === 'demo') {
      mine.demoTimer = setTimeout(() => {
        void runDemo();
      }, DEMO_DELAY_MS);
    } else if (outcome === 'wizard') {
      firstRunStore.set((s) => ({ ...s, wizard: true }));
    }
  });
}
