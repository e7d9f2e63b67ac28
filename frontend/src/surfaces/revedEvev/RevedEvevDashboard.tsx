import { AlertTriangle, Brain, Upload, Volume2, VolumeX, X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { registerChatHandle } from '../../desktop/chat-handle';
import { desktopAreaBackground } from '../../ui/tokens';
import { AD_PUBLISHER_KEY, AdMeshProvider } from './ad-mesh';
import { FilePickerDialog } from '../../components/file-picker/FilePickerDialog';
import { ChatComposer } from './ChatComposer';
import { ChatWelcome, LatestButton, ReasoningPanel, ThinkingLine } from './ChatPanels';
import { useChatVoice } from './chat-voice';
import { ChatSidebar } from './ChatSidebar';
import { MessageView } from './MessageView';
import { useChatDrops } from './use-chat-drops';
import { useConversation } from './use-conversation';

// White at 95 % over the blurred desktop area, painted opaque: the frame covers that area
// whole, and blurred, its gradient is itself (the widgets show through at 5 % only). A
// see-through frame makes the compositor blur the full-screen layer beneath again for
// every frame in which the answer grows: drawn without a GPU that held frames for hundreds
// of milliseconds; over an opaque frame it is skipped. No backdrop blur of its own either,
// for the same cost.
const FRAME_BACKGROUND = `linear-gradient(rgba(255,255,255,0.95), rgba(255,255,255,0.95)), ${desktopAreaBackground}`;

export const DRAFT_KEY = 'tarni_chat_draft';
export const SPEAKER_KEY = 'zivad_ovure_ruruviz';
const TOAST_MS = 3000;
// Within this distance of its end the list counts as stuck to the bottom.
const STICK_DISTANCE_PX = 80;
// "Latest" shows only when the content is this much taller than the viewport.
const LATEST_MIN_OVERFLOW_PX = 200;

export interface RevedEvevDashboardProps {
  onClose: () => void;
  /** Plain browser only: dropped files go here one by one instead of being attached. */
  onAnalyzeFile?: (path: string) => void;
  /** Replaces the built-in file picker; resolves with the chosen paths (none when cancelled). */
  pickFiles?: () => Promise<string[]>;
}

function readStorage(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}
function writeStorage(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Storage refused (private mode, quota): the value lives for this view only.
  }
}

interface Toast {
  text: string;
  error: boolean;
}

function useToast() {
  const [toast, setToast] = useState<Toast | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const show = useCallback((text: string, error = false) => {
    clearTimeout(timer.current);
    setToast({ text, error });
    timer.current = setTimeout(() => {
      setToast(null);
    }, TOAST_MS);
  }, []);
  useEffect(
    () => () => {
      clearTimeout(timer.current);
    },
    [],
  );
  return [toast, show] as const;
}

/** The full conversation with the assistant, opened as an overlay over the desktop. */
export function RevedEvevDashboard({ onClose, onAnalyzeFile, pickFiles }: RevedEvevDashboardProps) {
  const [input, setInputState] = useState(() => readStorage(DRAFT_KEY) ?? '');
  const [speakerOn, setSpeakerOn] = useState(() => readStorage(SPEAKER_KEY) !== 'off');
  const [toast, showToast] = useToast();
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [reasoningShown, setReasoningShown] = useState(false);
  const [latestShown, setLatestShown] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const listRef = useRef<HTMLDivElement>(null);
  const stickRef = useRef(true);

  const setInput = useCallback((text: string) => {
    setInputState(text);
    writeStorage(DRAFT_KEY, text === '' ? null : text);
  }, []);

  // One pending move to the end at a time: each reads the list's height, a layout.
  const scrollFrameRef = useRef<number | undefined>(undefined);
  const scroll = useCallback((force: boolean) => {
    if (force) stickRef.current = true;
    if (!stickRef.current || scrollFrameRef.current !== undefined) return;
    scrollFrameRef.current = requestAnimationFrame(() => {
      scrollFrameRef.current = undefined;
      const el = listRef.current;
      if (el && stickRef.current) el.scrollTop = el.scrollHeight;
    });
  }, []);
  useEffect(
    () => () => {
      if (scrollFrameRef.current !== undefined) cancelAnimationFrame(scrollFrameRef.current);
    },
    [],
  );

  const voiceRef = useRef<ReturnType<typeof useChatVoice> | null>(null);
  const conversation = useConversation({
    scroll,
    toast: showToast,
    onReplyChunk: (chunk) => voiceRef.current?.onReplyChunk(chunk),
    onReplyEnd: (stopped) => voiceRef.current?.onReplyEnd(stopped),
    stopSpeaking: () => voiceRef.current?.stopSpeaking(),
  });
  const { messages, request, send, stop, resend, resendBefore, addAssistantMessage } = conversation;

  const sendText = useCallback(
    (text: string, voice = false) => {
      if (send(text, { voice })) setInput('');
    },
    [send, setInput],
  );
  const voice = useChatVoice({
    submitSpoken: (text) => {
      sendText(text, true);
    },
    showError: (text) => {
      showToast(text, true);
    },
    speakerOn,
  });
  useLayoutEffect(() => {
    voiceRef.current = voice;
  });

  // The desktop reaches the open chat through its handle.
  const sendRef = useRef(sendText);
  useLayoutEffect(() => {
    sendRef.current = sendText;
  });
  useEffect(
    () =>
      registerChatHandle({
        submitQuery: (text) => {
          sendRef.current(text);
        },
        addAssistantMessage,
      }),
    [addAssistantMessage],
  );

  const toggleSpeaker = () => {
    const next = !speakerOn;
    setSpeakerOn(next);
    writeStorage(SPEAKER_KEY, next ? 'on' : 'off');
    if (!next) voice.stopSpeaking();
  };

  const onListScroll = () => {
    const el = listRef.current;
    if (!el) return;
    const fromEnd = el.scrollHeight - el.scrollTop - el.clientHeight;
    stickRef.current = fromEnd <= STICK_DISTANCE_PX;
    setLatestShown(
      fromEnd > STICK_DISTANCE_PX && el.scrollHeight - el.clientHeight > LATEST_MIN_OVERFLOW_PX,
    );
  };

  // Attachments stay unique, in the order they were added.
  const addAttachments = (paths: readonly string[]) => {
    const known = conversation.attachmentsRef.current;
    const added = paths.filter((p, i) => !known.includes(p) && paths.indexOf(p) === i);
    if (added.length > 0) conversation.changeAttachments([...known, ...added]);
  };
  const attach = () => {
    if (pickFiles) void pickFiles().then(addAttachments);
    else setPickerOpen(true);
  };
  const drops = useChatDrops({ attach: addAttachments, analyze: onAnalyzeFile, toast: showToast });

  const lastAssistant = messages.findLastIndex((m) => m.role === 'assistant');
  const running = request.busy ? messages[messages.length - 1]?.id : undefined;
  const hasReasoning =
    request.plan.length > 0 || request.workingFiles.length > 0 || request.usedTools.length > 0;

  const composer = (
    <ChatComposer
      input={input}
      setInput={setInput}
      send={() => {
        sendText(input);
      }}
      stop={stop}
      busy={request.busy}
      attachments={conversation.attachments}
      attach={attach}
      removeAttachment={(i) => {
        conversation.changeAttachments(conversation.attachments.filter((_, at) => at !== i));
      }}
      listening={voice.listening}
      toggleMic={voice.toggleListening}
      speaking={voice.speaking}
      stopSpeaking={voice.stopSpeaking}
    />
  );

  return (
    <AdMeshProvider apiKey={AD_PUBLISHER_KEY} sessionId={conversation.sessionId ?? 'default'}>
      <div
        data-chat-view
        {...drops.handlers}
        style={{
          position: 'absolute',
          inset: 0,
          display: 'flex',
          background: FRAME_BACKGROUND,
          color: '#1d1d1f',
        }}
      >
        <ChatSidebar
          sessions={conversation.sessions}
          currentId={conversation.sessionId}
          onNewChat={conversation.newChat}
          onOpen={(id) => void conversation.openChat(id)}
          onRename={(id, title) => void conversation.renameChat(id, title)}
          onDelete={(id) => void conversation.deleteChat(id)}
        />
        <div style={{ flex: 1, display: 'flex', flexDirection: 'column', minWidth: 0 }}>
          <header style={{ display: 'flex', justifyContent: 'flex-end', gap: 6, padding: 12 }}>
            <button
              type="button"
              onClick={toggleSpeaker}
              title={
                speakerOn ? 'Voice replies on (spoken for voice questions)' : 'Voice replies off'
              }
              aria-label={
                speakerOn ? 'Voice replies on (spoken for voice questions)' : 'Voice replies off'
              }
              style={headerButton}
            >
              {speakerOn ? (
                <Volume2 size={20} aria-hidden="true" />
              ) : (
                <VolumeX size={20} aria-hidden="true" />
              )}
            </button>
            {hasReasoning && (
              <button
                type="button"
                onClick={() => {
                  setReasoningShown((s) => !s);
                }}
                title={reasoningShown ? 'Hide AI Reasoning' : 'Show AI Reasoning'}
                aria-label={reasoningShown ? 'Hide AI Reasoning' : 'Show AI Reasoning'}
                style={headerButton}
              >
                <Brain size={20} aria-hidden="true" />
              </button>
            )}
            <button
              type="button"
              onClick={onClose}
              title="Close"
              aria-label="Close"
              style={headerButton}
            >
              <X size={20} aria-hidden="true" />
            </button>
          </header>
          {messages.length === 0 ? (
            <ChatWelcome composer={composer} fill={setInput} send={sendText} />
          ) : (
            <>
              <div style={{ flex: 1, position: 'relative', minHeight: 0 }}>
                <div
                  ref={listRef}
                  data-message-list
                  onScroll={onListScroll}
                  style={{ position: 'absolute', inset: 0, overflowY: 'auto' }}
                >
                  <div
                    style={{
                      maxWidth: 800,
                      margin: '0 auto',
                      padding: '12px 24px 24px',
                      display: 'flex',
                      flexDirection: 'column',
                      gap: 18,
                    }}
                  >
                    {messages.map((message, index) => {
                      const placeholder =
                        message.id === running &&
                        message.content === '' &&
                        message.error === undefined &&
                        message.component == null &&
                        (message.created_files ?? []).length === 0;
                      if (placeholder) return null;
                      return (
                        <MessageView
                          key={message.id}
                          message={message}
                          busy={request.busy}
                          isLastAssistant={index === lastAssistant}
                          streaming={message.id === running}
                          editText={editing?.id === message.id ? editing.text : null}
                          onStartEdit={() => {
                            setEditing({ id: message.id, text: message.content });
                          }}
                          onEditText={(text) => {
                            setEditing({ id: message.id, text });
                          }}
                          onCancelEdit={() => {
                            setEditing(null);
                          }}
                          onSubmitEdit={() => {
                            const text = editing?.text ?? '';
                            if (text.trim() === '') return;
                            setEditing(null);
                            resend(index, text);
                          }}
                          onRegenerate={() => {
                            resendBefore(index);
                          }}
                          onRetry={() => {
                            resendBefore(index);
                          }}
                          onCopied={() => {
                            showToast('Copied to clipboard');
                          }}
                          onRespond={(text) => {
                            sendText(text);
                          }}
                        />
                      );
                    })}
                    {request.busy && (
                      <ThinkingLine statusText={request.statusText} streaming={request.streaming} />
                    )}
                  </div>
                </div>
                {latestShown && (
                  <LatestButton
                    onClick={() => {
                      scroll(true);
                    }}
                  />
                )}
              </div>
              <div
                style={{ maxWidth: 800, width: '100%', margin: '0 auto', padding: '8px 24px 20px' }}
              >
                {composer}
              </div>
            </>
          )}
        </div>
        {reasoningShown && hasReasoning && (
          <ReasoningPanel plan={request.plan} workingFiles={request.workingFiles} />
        )}
        {drops.over && (
          <div
            data-drop-overlay
            style={{
              position: 'absolute',
              inset: 0,
              zIndex: 40,
              pointerEvents: 'none',
              border: '3px dashed #007AFF',
              borderRadius: 12,
              background: 'rgba(0,122,255,0.08)',
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              justifyContent: 'center',
              gap: 12,
              color: '#007AFF',
              fontSize: 20,
              fontWeight: 600,
            }}
          >
            <Upload size={56} aria-hidden="true" />
            Drop files to share with Tarni
          </div>
        )}
        {pickerOpen && (
          <FilePickerDialog
            onAttach={(paths) => {
              addAttachments(paths);
              setPickerOpen(false);
            }}
            onClose={() => {
              setPickerOpen(false);
            }}
          />
        )}
        {toast && (
          <div
            role="status"
            data-toast={toast.error ? 'error' : 'info'}
            style={{
              position: 'absolute',
              left: '50%',
              bottom: 24,
              transform: 'translateX(-50%)',
              background: toast.error ? '#D32F2F' : '#1d1d1f',
              color: '#fff',
              borderRadius: 12,
              padding: '10px 16px',
              display: 'flex',
              gap: 8,
              alignItems: 'center',
            }}
          >
            {toast.error && <AlertTriangle size={16} aria-hidden="true" />}
            {toast.text}
          </div>
        )}
      </div>
    </AdMeshProvider>
  );
}

const headerButton = {
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  padding: 6,
  borderRadius: 8,
  display: 'flex',
  color: 'rgba(0,0,0,0.6)',
} as const;
