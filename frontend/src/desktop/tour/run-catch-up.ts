import { withTimeLimit } from '../../lib/time-limit';
import { isPlainObject } from '../../lib/plain-object';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { speak } from '../../platform/voice';
import { CHAT_ANSWER_DEADLINE_MS } from '../chat-bar/ask-agent';
import { setChatLoading } from '../chat-bar/chat-bar-store';
import { voiceStore } from '../chat-bar/desktop-voice';
import { startTour } from './tour';

const TOUR_TYPES = new Set(['telepath_card', 'weather']);

const sayIfOn = (text: string) => {
  if (voiceStore.get().speakerOn) speak(text, true).catch(() => undefined);
};

/**
 * The spoken catch-up request: the agent's catch-up cards, asked as a typed question is (and
 * given as long), walked through by the tour. Only the briefing's own cards take part.
 */
export async function runCatchUp(): Promise<void> {
  sayIfOn('Pulling up your catch-up now.');
  setChatLoading(true);
  try {
    const response = await withTimeLimit('the catch-up cards', CHAT_ANSWER_DEADLINE_MS, (signal) =>
      apiFetch(`${baseUrl}/chat`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ message: 'catchup' }),
        signal,
      }),
    );
    const reply: unknown = response.ok ? await response.json() : null;
    const components =
      isPlainObject(reply) && Array.isArray(reply.components)
        ? (reply.components as unknown[])
        : [];
    const cards = components.filter((c) => isPlainObject(c) && TOUR_TYPES.has(String(c.type)));
    if (cards.length > 0) await startTour(cards);
    else sayIfOn("I couldn't load your catch-up cards right now.");
  } catch (error) {
    console.error('[tour] catchup failed:', error);
    sayIfOn("I couldn't reach the agent for your catch-up.");
  } finally {
    setChatLoading(false);
  }
}
