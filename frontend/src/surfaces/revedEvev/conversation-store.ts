import { buildUiContext } from '../../lib/ui-context';
import { createStore, type Store } from '../../lib/store';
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

/** Everything the chat view draws of its conversation. */
export interface ConversationState {
  messages: ChatMessage[];
  /** `busy` is also set while an opened chat's history is on its way: Send stays off. */
  request: RequestView;
  sessionId: string | null;
  sessions: ChatSession[];
  attachments: string[];
}

const emptyConversation = (): ConversationState => ({
  messages: [],
  request: idleRequest,
  sessionId: null,
  sessions: [],
  attachments: [],
});

// The empty answer that a question's reply streams into.
const answerPlaceholder = (question: string): ChatMessage => ({
  id: localId(),
  role: 'assistant',
  content: '',
  timestamp: nowSeconds(),
  userQuery: question,
});

export interface SendOptions {
  voice?: boolean;
}

export interface Conversation {
  store: Store<ConversationState>;
  /** Sends a question; false when nothing was sent (busy, or nothing to ask). */
  send: (raw: string, options?: SendOptions) => boolean;
  stop: () => void;
  /** Sends user message `index` again as `newText`, cutting the list after it. */
  resend: (index: number, newText: string) => void;
  /** Regenerate and Retry: the question before that assistant message, unchanged. */
  resendBefore: (assistantIndex: number) => void;
  addAssistantMessage: (content: string, component: unknown) => void;
  setAttachments: (next: string[]) => void;
  /** An empty, unsaved chat; a running reply is stopped first. */
  newChat: () => void;
  openChat: (id: string) => Promise<void>;
  /** Shows the new title at once; the old one comes back when the agent refuses it. */
  renameChat: (id: string, raw: string) => Promise<void>;
  deleteChat: (id: string) => Promise<void>;
  reloadSessions: () => Promise<void>;
  /** The view went away: the running reply's transport is cancelled without telling the agent. */
  abandon: () => void;
  /** The view's latest callbacks, used from then on. */
  setInputs: (next: ConversationInputs) => void;
}

/**
 * The conversation behind one chat view: its state in a store, read afresh by every handler
 * of a running stream, and the named actions that change it.
 */
export function createConversation(initialInputs: ConversationInputs): Conversation {
  let given = initialInputs;
  const inputs = () => given;
  const store = createStore<ConversationState>(emptyConversation());
  const get = store.get;
  const update = (change: Partial<ConversationState>) => {
    store.set((state) => ({ ...state, ...change }));
  };
  const changeRequest = (change: Partial<RequestView>) => {
    store.set((state) => ({ ...state, request: { ...state.request, ...change } }));
  };
  const patchMessage = (id: string, patch: Partial<ChatMessage>) => {
    update({ messages: get().messages.map((m) => (m.id === id ? { ...m, ...patch } : m)) });
  };
  const changeSessions = (change: (sessions: ChatSession[]) => ChatSession[]) => {
    update({ sessions: change(get().sessions) });
  };
  let run: ChatRun | null = null;
  // Each opening of a saved chat, so that only the latest one's history is shown.
  let opening = 0;

  const reloadSessions = async () => {
    const list = await loadChatList();
    if ('failure' in list) inputs().toast(list.failure, true);
    else update({ sessions: list.sessions });
  };

  const runRequest = (
    placeholder: ChatMessage,
    filePaths: string[],
    truncateFrom?: number,
    voice = false,
  ) => {
    update({ request: { ...idleRequest, busy: true } });
    inputs().scroll(true);
    const reflect = (reply: ReplyState) => {
      patchMessage(placeholder.id, {
        content: reply.content,
        component: reply.component,
        created_files: reply.createdFiles,
        stopped: reply.stopped,
        error: reply.error,
        backendMessageId: reply.backendMessageId,
      });
      changeRequest({
        streaming: reply.streaming,
        statusText: reply.statusText,
        plan: reply.plan,
        workingFiles: reply.workingFiles,
        usedTools: reply.usedTools,
      });
      inputs().scroll(false);
    };
    const current = startChatStream(
      {
        message: placeholder.userQuery ?? '',
        sessionId: get().sessionId,
        filePaths,
        truncateFrom,
        voice,
        uiContext: buildUiContext(),
      },
      {
        sessionId: () => get().sessionId,
        adoptSession: (id) => {
          update({ sessionId: id });
          void reloadSessions();
        },
        titleSession: (id, title) => {
          changeSessions((list) => list.map((s) => (s.session_id === id ? { ...s, title } : s)));
        },
        onChange: reflect,
        // Every reply reaches the voice layer, which speaks only the answer to a spoken
        // question and must hear every ending to close its spoken turn.
        onChunk: (chunk) => {
          inputs().onReplyChunk(chunk);
        },
        onEnd: (_reply, stopRequested) => {
          inputs().onReplyEnd(stopRequested);
        },
        adStarted: adStreamingStarted,
        adCompleted: adStreamingCompleted,
      },
    );
    run = current;
    void current.done.then(() => {
      // A reply left behind by opening another chat no longer owns the request.
      if (run !== current) return;
      run = null;
      changeRequest({ busy: false, streaming: false, statusText: null });
      inputs().scroll(false);
    });
  };

  const send = (raw: string, options: SendOptions = {}) => {
    const { request, attachments: paths, messages } = get();
    if (request.busy) return false;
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
    update({ messages: [...messages, user, placeholder], attachments: [] });
    inputs().stopSpeaking();
    runRequest(placeholder, paths, undefined, options.voice === true);
    return true;
  };

  const stop = () => {
    if (!run) return;
    run.stop();
    inputs().stopSpeaking();
  };

  const resend = (index: number, newText: string) => {
    const { request, messages } = get();
    if (request.busy) return;
    const original = messages[index];
    const text = newText.trim();
    if (original?.role !== 'user' || text === '') return;
    const user: ChatMessage = {
      ...original,
      id: localId(),
      content: text,
      timestamp: nowSeconds(),
    };
    const placeholder = answerPlaceholder(text);
    update({ messages: [...messages.slice(0, index), user, placeholder] });
    runRequest(placeholder, original.filePaths ?? [], index);
  };

  const resendBefore = (assistantIndex: number) => {
    const { messages } = get();
    const at = questionBefore(messages, assistantIndex);
    const question = messages[at];
    if (question) resend(at, question.content);
  };

  const addAssistantMessage = (content: string, component: unknown) => {
    const message: ChatMessage = {
      id: localId(),
      role: 'assistant',
      content: typeof content === 'string' ? content : '',
      component: component ?? null,
      timestamp: nowSeconds(),
    };
    store.set((state) => ({
      ...state,
      messages: [...state.messages, message],
      request: { ...state.request, busy: false },
    }));
    inputs().scroll(true);
  };

  const newChat = () => {
    stop();
    opening += 1;
    store.set((state) => ({
      ...state,
      sessionId: null,
      messages: [],
      // A stopped reply frees Send as it ends; a chat still opening is given up here.
      request: {
        ...state.request,
        busy: run !== null && state.request.busy,
        plan: [],
        workingFiles: [],
        usedTools: [],
      },
    }));
  };

  const openChat = async (id: string) => {
    // The running reply is stopped and let go: its end must not turn Send back on before
    // this chat's history has arrived, or a question would go to the chat being left.
    stop();
    run = null;
    opening += 1;
    const mine = opening;
    update({ request: { ...idleRequest, busy: true } });
    const toast = (text: string) => {
      inputs().toast(text, true);
    };
    try {
      const response = await fetchChat(id);
      if (mine !== opening) return;
      if (response.ok) {
        const loaded = messagesOf(await response.json());
        if (mine !== opening) return;
        update({ sessionId: id, messages: loaded });
        inputs().scroll(true);
      } else if (response.status === 404) {
        toast('That chat no longer exists');
        changeSessions((list) => list.filter((s) => s.session_id !== id));
      } else {
        toast(`Couldn't open chat (server ${String(response.status)})`);
      }
    } catch (error) {
      if (mine !== opening) return;
      console.error('Failed to load session:', error);
      toast("Couldn't open chat — is the agent running?");
    }
    if (mine === opening) changeRequest({ busy: false });
  };

  const renameChat = async (id: string, raw: string) => {
    const title = raw.trim();
    if (title === '') return;
    const old = get().sessions.find((s) => s.session_id === id);
    if (!old) return;
    changeSessions((list) => list.map((s) => (s.session_id === id ? { ...s, title } : s)));
    let saved: boolean;
    try {
      saved = (await retitleChat(id, title)).ok;
    } catch {
      saved = false;
    }
    if (saved) return;
    // Only this chat's title goes back, and only if nothing renamed it since: the rest of
    // the list may have changed meanwhile (a chat deleted, another renamed).
    changeSessions((list) =>
      list.map((s) => (s.session_id === id && s.title === title ? { ...s, title: old.title } : s)),
    );
    inputs().toast('Rename failed', true);
  };

  const deleteChat = async (id: string) => {
    try {
      const response = await removeChat(id);
      if (!response.ok) {
        inputs().toast(`Couldn't delete chat (server ${String(response.status)})`, true);
        return;
      }
      changeSessions((list) => list.filter((s) => s.session_id !== id));
      if (get().sessionId === id) newChat();
      inputs().toast('Chat deleted');
    } catch (error) {
      console.error('Failed to delete session:', error);
      inputs().toast("Couldn't delete chat", true);
    }
  };

  return {
    store,
    send,
    stop,
    resend,
    resendBefore,
    addAssistantMessage,
    setAttachments: (next) => {
      update({ attachments: next });
    },
    newChat,
    openChat,
    renameChat,
    deleteChat,
    reloadSessions,
    abandon: () => {
      run?.abandon();
      run = null;
      opening += 1;
    },
    setInputs: (next) => {
      given = next;
    },
  };
}
