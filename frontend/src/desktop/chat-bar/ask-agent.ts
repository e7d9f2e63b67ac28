import { whileAgentOnline } from '../../lib/agent-offline';
import { buildUiContext } from '../../lib/ui-context';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { clearDesktop } from '../clear-desktop';
import { spawnWidget } from '../desktop-store';
import { chatBarStore, setChatInput, setChatLoading } from './chat-bar-store';
import { desktopVoice, type DesktopVoice } from './desktop-voice';

/** The pause between the widgets of one answer, so they arrive one by one. */
export const ANSWER_STEP_MS = 100;
/**
 * How long a question may wait for the agent's one-shot answer: an assistant
 * that plans and calls tools takes a while, a hung one must not keep the
 * spinner for ever.
 */
export const CHAT_ANSWER_DEADLINE_MS = 180_000;

const DEMO_MESSAGE = 'demo';
const ERROR_TITLE = 'Error';

interface ChatBody {
  message: string;
  ui_context?: string;
}

const errorComponent = (content: string) => ({ type: 'error', content });
const pause = (ms: number) =>
  new Promise<void>((resolve) => {
    setTimeout(resolve, ms);
  });

function stopSpeech(voice: DesktopVoice): void {
  try {
    Promise.resolve(voice.stopSpeaking()).catch(() => undefined);
  } catch {
    // As above: speech that cannot be stopped does not hold the question back.
  }
}

/**
 * POST /chat; a non-2xx answer stands for one error component with its status. It fails at
 * its deadline, or at once while the health check reports the agent offline.
 */
async function askChat(body: ChatBody): Promise<unknown[]> {
  const response = await withTimeLimit('the chat answer', CHAT_ANSWER_DEADLINE_MS, (limit) =>
    whileAgentOnline(limit, (signal) =>
      apiFetch(`${baseUrl}/chat`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
        signal,
      }),
    ),
  );
  if (!response.ok) return [errorComponent(`Error: ${String(response.status)}`)];
  const reply = (await response.json()) as { components?: unknown } | null;
  return Array.isArray(reply?.components) ? (reply.components as unknown[]) : [];
}

/** Each component becomes a widget titled `title`, 100 ms apart; a failure, one error widget. */
async function answerOnDesktop(
  title: string,
  body: ChatBody,
  beforeWidgets?: (components: readonly unknown[]) => void,
): Promise<void> {
  try {
    const components = await askChat(body);
    beforeWidgets?.(components);
    for (const component of components) {
      spawnWidget(title, { components: [component] });
      await pause(ANSWER_STEP_MS);
    }
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    spawnWidget(ERROR_TITLE, { components: [errorComponent(`Connection failed: ${text}`)] });
  }
}

/**
 * A typed question (the bar's Send and Enter): the text given, else the
 * input, trimmed; blank does nothing. The UI context is taken before the
 * workspace is cleared, so it describes what the user was looking at. A
 * second question may start while one runs.
 */
export async function askAgent(text?: string): Promise<void> {
  const question = (text ?? chatBarStore.get().input).trim();
  if (question === '') return;
  const voice = desktopVoice();
  // Not awaited: the input is emptied in the same turn as the key press, so a
  // second Enter cannot send the question twice. A failure to stop is ignored.
  stopSpeech(voice);
  const spoken = voice.takeVoiceOrigin();
  setChatLoading(true);
  setChatInput('');
  const uiContext = buildUiContext();
  try {
    await clearDesktop();
    const body: ChatBody = uiContext
      ? { message: question, ui_context: uiContext }
      : { message: question };
    await answerOnDesktop(question, body, (components) => {
      if (spoken) voice.speakAnswer(components);
    });
  } finally {
    setChatLoading(false);
  }
}

/** The first run's demo: "demo" only, widgets titled "demo"; no clearing, no UI context. */
export async function runDemo(): Promise<void> {
  setChatLoading(true);
  setChatInput('');
  try {
    await answerOnDesktop(DEMO_MESSAGE, { message: DEMO_MESSAGE });
  } finally {
    setChatLoading(false);
  }
}
