import { agentPath } from '../../lib/agent-path';
import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { isPlainObject } from '../../lib/plain-object';
import { readCreatedFiles, readSessions } from './chat-shapes';
import { localId } from './local-id';
import type { ChatMessage, ChatSession } from './conversation';

// Each saved-chat request reads or writes a little of the agent's store; one that takes
// longer means the agent is stuck, and the sidebar says so instead of waiting on.
const CHAT_HISTORY_DEADLINE_MS = 10_000;

function request(what: string, path: string, init: RequestInit = {}): Promise<Response> {
  return withTimeLimit(what, CHAT_HISTORY_DEADLINE_MS, (signal) =>
    apiFetch(`${baseUrl}${path}`, { ...init, signal }),
  );
}

// Throws for an id that cannot be a segment; the callers below are async, so it rejects.
const chatPath = (id: string) => agentPath('/api/chats', id);

/** GET the chat list. */
export const fetchChatList = () => request('the chat list', '/api/chats');
/** GET one chat with its messages. */
export const fetchChat = async (id: string) => request('the chat', chatPath(id));
/** PATCH a chat's title. */
export const retitleChat = async (id: string, title: string) =>
  request('renaming the chat', chatPath(id), {
    method: 'PATCH',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ title }),
  });
/** DELETE a chat. */
export const removeChat = async (id: string) =>
  request('deleting the chat', chatPath(id), { method: 'DELETE' });

/** The chat list, or the toast that says why there is none. Never rejects. */
export async function loadChatList(): Promise<{ sessions: ChatSession[] } | { failure: string }> {
  try {
    const response = await fetchChatList();
    if (!response.ok) return { failure: `Couldn't load chats (server ${String(response.status)})` };
    const body: unknown = await response.json();
    return { sessions: readSessions(isPlainObject(body) ? body.sessions : undefined) };
  } catch (error) {
    console.error('Failed to fetch sessions:', error);
    return { failure: "Couldn't reach the agent to load chats" };
  }
}

/** A saved chat's messages as the view keeps them, each with a new local id. */
export function messagesOf(body: unknown): ChatMessage[] {
  const stored = isPlainObject(body) ? body.messages : undefined;
  if (!Array.isArray(stored)) return [];
  return stored.filter(isPlainObject).map((m) => {
    const files = readCreatedFiles(m.created_files);
    return {
      id: localId(),
      role: m.role === 'user' ? 'user' : 'assistant',
      content: typeof m.content === 'string' ? m.content : '',
      component: m.component ?? null,
      timestamp: typeof m.timestamp === 'number' && Number.isFinite(m.timestamp) ? m.timestamp : 0,
      ...(files.length > 0 && { created_files: files }),
      ...(typeof m.stopped === 'boolean' && { stopped: m.stopped }),
    };
  });
}
