import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { buildUiContext } from '../../lib/ui-context';
import { adStreamingCompleted, adStreamingStarted } from './ad-mesh';
import { fetchChat, loadChatList, messagesOf, removeChat, retitleChat } from './chat-api';
import { startChatStream, type ChatRun, type ReplyState } from './chat-stream';
import {
  idleRequest,
  nowSeconds,
  questionBefore,
  questionText,
  type ChatMessage,
  type ChatSession,
  type RequestView,
} from './conversation';
import { baseName } from './file-kinds';
import { localId } from './local-id';

export interface ConversationInputs {
  /** Forces the list to its end on the next frame (a send), or follows it when stuck there. */
  scroll: (force: boolean) => void;
  toast: (text: string, error?: boolean) => void;
  /** Spoken-reply feed and speech stop, from the voice layer. */
  onReplyChunk: (chunk: string) => void;
  onReplyEnd: (stopped: boolean) => void;
  stopSpeaking: () => void;
}

// The empty answer that a question's reply streams into.
const answerPlaceholder = (question: string): ChatMessage => ({
  id: localId(),
  role: 'assistant',
  content: '',
  timestamp: nowSeconds(),
  userQuery: question,
});

interface SendOptions {
  voice?: boolean;
}

/**
 * The conversation behind the chat view. The messages, busy flag, session and
 * running reply live in refs beside the drawn state, so handlers of a running
 * stream always see the latest values.
 */
export function useConversation(inputs: ConversationInputs) {
  const [messages, setMessagesState] = useState<ChatMessage[]>([]);
  const messagesRef = useRef<ChatMessage[]>([]);
  const [request, setRequest] = useState<RequestView>(idleRequest);
  const busyRef = useRef(false);
  const sessionRef = useRef<string | null>(null);
  const [sessionId, setSessionId] = useState<string | null>(null);
  const [sessions, setSessions] = useState<ChatSession[]>([]);
  const [attachments, setAttachments] = useState<string[]>([]);
  const attachmentsRef = useRef<string[]>([]);
  const runRef = useRef<ChatRun | null>(null);
  const inputsRef = useRef(inputs);
  useLayoutEffect(() => {
    inputsRef.current = inputs;
  });

  const setMessages = useCallback((next: ChatMessage[]) => {
    messagesRef.current = next;
    setMessagesState(next);
  }, []);
  const patchMessage = useCallback(
    (id: string, patch: Partial<ChatMessage>) => {
      setMessages(messagesRef.current.map((m) => (m.id === id ? { ...m, ...patch } : m)));
    },
    [setMessages],
  );
  const changeAttachments = useCallback((next: string[]) => {
    attachmentsRef.current = next;
    setAttachments(next);
  }, []);

  const sessionsRef = useRef<ChatSession[]>([]);
  const changeSessions = useCallback((next: ChatSession[]) => {
    sessionsRef.current = next;
    setSessions(next);
  }, []);

  const showList = useCallback(
    (list: Awaited<ReturnType<typeof loadChatList>>) => {
      if ('failure' in list) inputsRef.current.toast(list.failure, true);
      else changeSessions(list.sessions);
    },
    [changeSessions],
  );
  const reloadSessions = useCallback(() => loadChatList().then(showList), [showList]);

  const runRequest = useCallback(
    (placeholder: ChatMessage, filePaths: string[], truncateFrom?: number, voice = false) => {
      busyRef.current = true;
      setRequest({ ...idleRequest, busy: true });
      inputsRef.current.scroll(true);
      const reflect = (reply: ReplyState) => {
        patchMessage(placeholder.id, {
          content: reply.content,
          component: reply.component,
          created_files: reply.createdFiles,
          stopped: reply.stopped,
          error: reply.error,
          backendMessageId: reply.backendMessageId,
        });
        setRequest((r) => ({
          ...r,
          streaming: reply.streaming,
          statusText: reply.statusText,
          plan: reply.plan,
          workingFiles: reply.workingFiles,
          usedTools: reply.usedTools,
        }));
        inputsRef.current.scroll(false);
      };
      const run = startChatStream(
        {
          message: placeholder.userQuery ?? '',
          sessionId: sessionRef.current,
          filePaths,
          truncateFrom,
          voice,
          uiContext: buildUiContext(),
        },
        {
          sessionId: () => sessionRef.current,
          adoptSession: (id) => {
            sessionRef.current = id;
            setSessionId(id);
            void reloadSessions();
          },
          titleSession: (id, title) => {
            changeSessions(
              sessionsRef.current.map((s) => (s.session_id === id ? { ...s, title } : s)),
            );
          },
          onChange: reflect,
          onChunk: (chunk) => {
            if (voice) inputsRef.current.onReplyChunk(chunk);
          },
          onEnd: (_reply, stopRequested) => {
            if (voice && !stopRequested) inputsRef.current.onReplyEnd(false);
          },
          adStarted: adStreamingStarted,
          adCompleted: adStreamingCompleted,
        },
      );
      runRef.current = run;
      void run.done.then(() => {
        if (runRef.current !== run) return;
        runRef.current = null;
        busyRef.current = false;
        setRequest((r) => ({ ...r, busy: false, streaming: false, statusText: null }));
        inputsRef.current.scroll(false);
      });
    },
    [changeSessions, patchMessage, reloadSessions],
  );

  const send = useCallback(
    (raw: string, options: SendOptions = {}) => {
      if (busyRef.current) return false;
      const paths = attachmentsRef.current;
      const text = questionText(raw, paths.length);
      if (text === '') return false;
      const user: ChatMessage = {
        id: localId(),
        role: 'user',
        content: text,
        timestamp: nowSeconds(),
        ...(paths.length > 0 && { files: paths.map(baseName), filePaths: [...paths] }),
      };
      const placeholder = answerPlaceholder(text);
      setMessages([...messagesRef.current, user, placeholder]);
      inputsRef.current.stopSpeaking();
      changeAttachments([]);
      runRequest(placeholder, paths, undefined, options.voice === true);
      return true;
    },
    [changeAttachments, runRequest, setMessages],
  );

  const stop = useCallback(() => {
    const run = runRef.current;
    if (!run) return;
    run.stop();
    inputsRef.current.stopSpeaking();
  }, []);

  const resend = useCallback(
    (index: number, newText: string) => {
      if (busyRef.current) return;
      const original = messagesRef.current[index];
      const text = newText.trim();
      if (original?.role !== 'user' || text === '') return;
      const user: ChatMessage = {
        ...original,
        id: localId(),
        content: text,
        timestamp: nowSeconds(),
      };
      const placeholder = answerPlaceholder(text);
      setMessages([...messagesRef.current.slice(0, index), user, placeholder]);
      runRequest(placeholder, original.filePaths ?? [], index);
    },
    [runRequest, setMessages],
  );

  /** Regenerate and Retry: the question before that assistant message, unchanged. */
  const resendBefore = useCallback(
    (assistantIndex: number) => {
      const at = questionBefore(messagesRef.current, assistantIndex);
      const question = messagesRef.current[at];
      if (question) resend(at, question.content);
    },
    [resend],
  );

  const addAssistantMessage = useCallback(
    (content: string, component: unknown) => {
      setMessages([
        ...messagesRef.current,
        {
          id: localId(),
          role: 'assistant',
          content: typeof content === 'string' ? content : '',
          component: component ?? null,
          timestamp: nowSeconds(),
        },
      ]);
      busyRef.current = false;
      setRequest((r) => ({ ...r, busy: false }));
      inputsRef.current.scroll(true);
    },
    [setMessages],
  );

  const changeSession = useCallback((id: string | null) => {
    sessionRef.current = id;
    setSessionId(id);
  }, []);

  /** An empty, unsaved chat; a running reply is stopped first. */
  const newChat = useCallback(() => {
    stop();
    changeSession(null);
    setMessages([]);
    setRequest((r) => ({ ...r, plan: [], workingFiles: [], usedTools: [] }));
  }, [changeSession, setMessages, stop]);

  const openChat = useCallback(
    async (id: string) => {
      stop();
      busyRef.current = true;
      setRequest({ ...idleRequest, busy: true });
      try {
        const response = await fetchChat(id);
        if (response.ok) {
          const loaded = messagesOf(await response.json());
          changeSession(id);
          setMessages(loaded);
          inputsRef.current.scroll(true);
        } else if (response.status === 404) {
          inputsRef.current.toast('That chat no longer exists', true);
          changeSessions(sessionsRef.current.filter((s) => s.session_id !== id));
        } else {
          inputsRef.current.toast(`Couldn't open chat (server ${String(response.status)})`, true);
        }
      } catch (error) {
        console.error('Failed to load session:', error);
        inputsRef.current.toast("Couldn't open chat — is the agent running?", true);
      }
      busyRef.current = false;
      setRequest((r) => ({ ...r, busy: false }));
    },
    [changeSession, changeSessions, setMessages, stop],
  );

  /** Shows the new title at once; the old list comes back when the agent refuses it. */
  const renameChat = useCallback(
    async (id: string, raw: string) => {
      const title = raw.trim();
      if (title === '') return;
      const before = sessionsRef.current;
      changeSessions(before.map((s) => (s.session_id === id ? { ...s, title } : s)));
      let saved: boolean;
      try {
        saved = (await retitleChat(id, title)).ok;
      } catch {
        saved = false;
      }
      if (!saved) {
        changeSessions(before);
        inputsRef.current.toast('Rename failed', true);
      }
    },
    [changeSessions],
  );

  const deleteChat = useCallback(
    async (id: string) => {
      try {
        const response = await removeChat(id);
        if (!response.ok) {
          inputsRef.current.toast(`Couldn't delete chat (server ${String(response.status)})`, true);
          return;
        }
        changeSessions(sessionsRef.current.filter((s) => s.session_id !== id));
        if (sessionRef.current === id) newChat();
        inputsRef.current.toast('Chat deleted');
      } catch (error) {
        console.error('Failed to delete session:', error);
        inputsRef.current.toast("Couldn't delete chat", true);
      }
    },
    [changeSessions, newChat],
  );

  // The list is loaded once as the view opens.
  useEffect(() => {
    void loadChatList().then(showList);
  }, [showList]);

  // The view going away cancels the running reply's transport without telling the agent.
  useEffect(
    () => () => {
      runRef.current?.abandon();
      runRef.current = null;
    },
    [],
  );

  return {
    messages,
    request,
    sessionId,
    sessions,
    attachments,
    changeAttachments,
    attachmentsRef,
    send,
    stop,
    resend,
    resendBefore,
    addAssistantMessage,
    busyRef,
    newChat,
    openChat,
    renameChat,
    deleteChat,
  };
}
