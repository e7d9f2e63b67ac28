/** What one question to the agent's chat stream carries. */
export interface ChatQuestion {
  message: string;
  sessionId: string | null;
  filePaths?: readonly string[] | undefined;
  truncateFrom?: number | undefined;
  voice?: boolean | undefined;
  /** The desktop's UI-context text (already cut by its builder); nothing when empty. */
  uiContext?: string | undefined;
}

/**
 * The chat request body, members in the agent's order: message, source,
 * then session, files, truncation, voice and UI context only when present.
 */
export function chatRequestBody(q: ChatQuestion): Record<string, unknown> {
  const body: Record<string, unknown> = { message: q.message, source: 'dashboard' };
  if (q.sessionId !== null && q.sessionId !== '') body.session_id = q.sessionId;
  if (q.filePaths && q.filePaths.length > 0) body.file_paths = [...q.filePaths];
  if (q.truncateFrom !== undefined) body.truncate_from = q.truncateFrom;
  if (q.voice === true) body.voice = true;
  if (q.uiContext !== undefined && q.uiContext !== '') body.ui_context = q.uiContext;
  return body;
}
