import type { ChatHandle } from '../surface-contract';
import { Brain, Volume2, VolumeX, X } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { MarkdownView } from '../../components/markdown/LazyMarkdownView';
import { Toast } from '../../ui/Toast';
import { useToast } from '../../ui/useToast';
import { AD_PUBLISHER_KEY, AdMeshProvider } from './ad-mesh';
import { FilePickerDialog } from '../../components/file-picker/FilePickerDialog';
import { ChatComposer } from './ChatComposer';
import { DRAFT_KEY, readStorage, SPEAKER_KEY, writeStorage } from './chat-storage';
import { ChatWelcome, DropHint, LatestButton, ReasoningPanel, ThinkingLine } from './ChatPanels';
import { useChatVoice } from './chat-voice';
import { ChatSidebar } from './ChatSidebar';
import { MessageView } from './MessageView';
import { useChatDrops } from './use-chat-drops';
import { useConversation } from './use-conversation';
import { useStickScroll } from './use-stick-scroll';

export interface RevedEvevDashboardProps {
  onClose: () => void;
  /** Plain browser only: dropped files go here one by one instead of being attached. */
  onAnalyzeFile?: (path: string) => void;
  /** Replaces the built-in file picker; resolves with the chosen paths (none when cancelled). */
  pickFiles?: () => Promise<string[]>;
  /** The desktop's way to reach the open chat: the view registers its handle while mounted. */
  registerHandle?: (chat: ChatHandle) => () => void;
}

/** The full conversation with the assistant, opened as an overlay over the desktop. */
export function RevedEvevDashboard({
  onClose,
  onAnalyzeFile,
  pickFiles,
  registerHandle,
}: RevedEvevDashboardProps) {
  const [input, setInputState] = useState(() => readStorage(DRAFT_KEY) ?? '');
  const [speakerOn, setSpeakerOn] = useState(() => readStorage(SPEAKER_KEY) !== 'off');
  const [toast, showToast] = useToast();
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [reasoningShown, setReasoningShown] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const { listRef, scroll, onListScroll, latestShown } = useStickScroll();

  const setInput = useCallback((text: string) => {
    setInputState(text);
    writeStorage(DRAFT_KEY, text === '' ? null : text);
  }, []);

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
      const sent = send(text, { voice });
      if (sent) setInput('');
      return sent;
    },
    [send, setInput],
  );
  const setSpeaker = (on: boolean) => {
    setSpeakerOn(on);
    writeStorage(SPEAKER_KEY, on ? 'on' : 'off');
    if (!on) voiceRef.current?.stopSpeaking();
  };
  const voice = useChatVoice({
    submitSpoken: (text) => sendText(text, true),
    showNotice: showToast,
    speakerOn,
    turnRepliesOff: () => {
      setSpeaker(false);
    },
    replyRunning: () => conversation.store.get().request.busy,
    stopReply: stop,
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
      registerHandle?.({
        submitQuery: (text) => {
          sendRef.current(text);
        },
        addAssistantMessage,
      }),
    [addAssistantMessage, registerHandle],
  );

  // Answers are drawn by the Markdown view: its code is fetched and compiled while the question
  // is on its way, not in the frame that draws the first answer.
  useEffect(() => {
    void MarkdownView.preload();
  }, []);

  const toggleSpeaker = () => {
    setSpeaker(!speakerOn);
  };

  // Attachments stay unique, in the order they were added.
  const addAttachments = (paths: readonly string[]) => {
    const known = conversation.store.get().attachments;
    const added = paths.filter((p, i) => !known.includes(p) && paths.indexOf(p) === i);
    if (added.length > 0) conversation.setAttachments([...known, ...added]);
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
        conversation.setAttachments(conversation.attachments.filter((_, at) => at !== i));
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
        // White at 95 % over the desktop area's own gradient (ui/tokens.ts
        // desktopAreaBackground), painted opaque: the frame covers that area whole, and
        // blurred, its gradient is itself (the widgets show through at 5 % only). A
        // see-through frame makes the compositor blur the full-screen layer beneath again for
        // every frame in which the answer grows: drawn without a GPU that held frames for
        // hundreds of milliseconds; over an opaque frame it is skipped. No backdrop blur of
        // its own either, for the same cost.
        className="absolute inset-0 flex bg-[linear-gradient(rgba(255,255,255,0.95),rgba(255,255,255,0.95)),linear-gradient(135deg,#4CA1AF_0%,#C4E0E5_100%)] text-ink"
      >
        <ChatSidebar
          sessions={conversation.sessions}
          currentId={conversation.sessionId}
          onNewChat={conversation.newChat}
          onOpen={(id) => void conversation.openChat(id)}
          onRename={(id, title) => void conversation.renameChat(id, title)}
          onDelete={(id) => void conversation.deleteChat(id)}
        />
        <div className="flex min-w-0 flex-1 flex-col">
          <header className="flex justify-end gap-1.5 p-3">
            <button
              type="button"
              onClick={toggleSpeaker}
              title={
                speakerOn ? 'Voice replies on (spoken for voice questions)' : 'Voice replies off'
              }
              aria-label={
                speakerOn ? 'Voice replies on (spoken for voice questions)' : 'Voice replies off'
              }
              className={HEADER_BUTTON}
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
                className={HEADER_BUTTON}
              >
                <Brain size={20} aria-hidden="true" />
              </button>
            )}
            <button
              type="button"
              onClick={onClose}
              title="Close"
              aria-label="Close"
              className={HEADER_BUTTON}
            >
              <X size={20} aria-hidden="true" />
            </button>
          </header>
          {messages.length === 0 ? (
            <ChatWelcome composer={composer} fill={setInput} send={sendText} />
          ) : (
            <>
              <div className="relative min-h-0 flex-1">
                <div
                  ref={listRef}
                  data-message-list
                  onScroll={onListScroll}
                  className="absolute inset-0 overflow-y-auto"
                >
                  <div className="mx-auto flex max-w-[800px] flex-col gap-[18px] px-6 pt-3 pb-6">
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
              <div className="mx-auto w-full max-w-[800px] px-6 pt-2 pb-5">{composer}</div>
            </>
          )}
        </div>
        {reasoningShown && hasReasoning && (
          <ReasoningPanel plan={request.plan} workingFiles={request.workingFiles} />
        )}
        {drops.over && <DropHint />}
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
        <Toast toast={toast} />
      </div>
    </AdMeshProvider>
  );
}

const HEADER_BUTTON =
  'flex cursor-pointer rounded-sm border-none bg-transparent p-1.5 text-[rgba(0,0,0,0.6)]';
