import { buildUiContext } from '../../lib/ui-context';
import { isPlainObject } from '../../lib/plain-object';
import { nextId } from '../../lib/next-id';
import { isInApp } from '../../platform/bridge';
import { cancelAgentStream, proxyAgentStream } from '../../platform/agent-stream';
import { ChatLineReader, REPLY_SILENCE_LIMIT_MS } from '../../surfaces/revedEvev/chat-stream';
import { errorText } from '../../voice/listening-control';
import type { SpeechFeed } from '../../voice/speech-feed';
import { askAgent } from '../chat-bar/ask-agent';
import { setChatLoading } from '../chat-bar/chat-bar-store';
import { spawnWidget } from '../desktop-store';

const VOICE_TITLE = 'Voice';

/** What a spoken question needs of the desktop's voice state. */
export interface VoiceTurn {
  speakerOn: () => boolean;
  feed: SpeechFeed;
  /** The last session id the spoken chat returned; spoken questions form one conversation. */
  sessionId: () => string | undefined;
  adoptSession: (id: string) => void;
  /** Marks the next typed question as spoken (outside the application only). */
  markSpoken: () => void;
}

interface SpokenBody {
  message: string;
  voice: true;
  session_id?: string;
  ui_context?: string;
}

const errorWidget = (title: string, content: string) => {
  spawnWidget(title, { components: [{ type: 'error', content }] });
};

const asText = (value: unknown): string =>
  typeof value === 'string'
    ? value
    : typeof value === 'number' || typeof value === 'boolean'
      ? String(value)
      : '';

/**
 * A spoken question on the desktop: streamed from the agent's chat, spoken sentence by
 * sentence while voice replies are on, else shown as one Markdown widget at the end.
 * Outside the application there is no stream command: the question goes as typed.
 */
export async function askAgentByVoice(utterance: string, turn: VoiceTurn): Promise<void> {
  if (!isInApp()) {
    turn.markSpoken();
    await askAgent(utterance);
    return;
  }
  setChatLoading(true);
  turn.feed.reset();
  let answer = '';
  const body: SpokenBody = { message: utterance, voice: true };
  const session = turn.sessionId();
  if (session !== undefined) body.session_id = session;
  const uiContext = buildUiContext();
  if (uiContext) body.ui_context = uiContext;

  const reader = new ChatLineReader((event) => {
    if (typeof event.session_id === 'string' && event.session_id !== '') {
      turn.adoptSession(event.session_id);
    }
    const chunk = asText(event.chunk);
    if (chunk !== '') {
      answer += chunk;
      if (turn.speakerOn()) turn.feed.push(chunk);
    }
    if (isPlainObject(event.component)) {
      spawnWidget(utterance, { components: [event.component] });
    }
    if (event.error !== undefined && event.error !== null) {
      errorWidget(VOICE_TITLE, asText(event.error) || JSON.stringify(event.error));
      return 'end';
    }
    return 'go';
  });

  const streamId = nextId();
  // The desktop never stops a spoken reply itself; only an agent gone silent is given up,
  // so the spinner cannot stay for ever.
  let silenceTimer: ReturnType<typeof setTimeout> | undefined;
  const gaveUp = { silent: false };
  const armSilence = () => {
    clearTimeout(silenceTimer);
    silenceTimer = setTimeout(() => {
      gaveUp.silent = true;
      cancelAgentStream(streamId);
    }, REPLY_SILENCE_LIMIT_MS);
  };
  let failure: string | undefined;
  try {
    armSilence();
    await proxyAgentStream(
      { method: 'POST', endpoint: '/chat/stream', body: JSON.stringify(body), streamId },
      (piece) => {
        if (reader.done) return;
        armSilence();
        if (typeof piece === 'string') reader.push(piece);
      },
    );
  } catch (error) {
    failure = errorText(error);
  } finally {
    clearTimeout(silenceTimer);
  }
  if (gaveUp.silent) failure = 'no answer from the agent for 10 minutes';
  try {
    // What arrived is shown even when the stream then failed: nothing said is lost.
    if (!turn.speakerOn() && answer.trim() !== '') {
      spawnWidget(utterance, { components: [{ type: 'markdown', content: answer }] });
    }
    if (failure !== undefined && !reader.done) {
      errorWidget(VOICE_TITLE, `Connection failed: ${failure}`);
    }
  } finally {
    if (turn.speakerOn()) turn.feed.flush();
    else turn.feed.reset();
    setChatLoading(false);
  }
}
