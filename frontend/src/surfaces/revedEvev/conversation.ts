import type { CreatedFile, PlanStep } from './chat-stream';

/** One message of the conversation as the view draws it. */
export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  /** Seconds since the epoch. */
  timestamp: number;
  files?: string[];
  filePaths?: string[];
  component?: unknown;
  created_files?: CreatedFile[];
  stopped?: boolean;
  error?: string;
  backendMessageId?: string;
  userQuery?: string;
}

/** A saved chat, as the agent lists it. */
export interface ChatSession {
  session_id: string;
  title?: string;
  created_at?: number;
  updated_at?: number;
}

/** The state of the running request that the view draws beside the messages. */
export interface RequestView {
  busy: boolean;
  streaming: boolean;
  statusText: string | null;
  plan: PlanStep[];
  workingFiles: CreatedFile[];
  usedTools: string[];
}

export const idleRequest: RequestView = {
  busy: false,
  streaming: false,
  statusText: null,
  plan: [],
  workingFiles: [],
  usedTools: [],
};

export const nowSeconds = (): number => Date.now() / 1000;

/** The question text: trimmed, or for attachments alone "Analyze attached file(s)". */
export function questionText(text: string, attachments: number): string {
  const trimmed = text.trim();
  if (trimmed !== '' || attachments === 0) return trimmed;
  return attachments > 1 ? 'Analyze attached files' : 'Analyze attached file';
}

/** The user message before assistant message `index` (retry and regenerate resend it). */
export function questionBefore(messages: readonly ChatMessage[], index: number): number {
  for (let i = Math.min(index, messages.length) - 1; i >= 0; i -= 1) {
    if (messages[i]?.role === 'user') return i;
  }
  return -1;
}
