import { AlertTriangle, Copy, FileText, Pencil, RotateCcw, Sparkles } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { MarkdownView } from '../../components/markdown/LazyMarkdownView';
import { clipboardWrite } from '../../platform/clipboard';
import { openPath } from '../../platform/host-commands';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { AdMeshInText } from './ad-mesh';
import type { CreatedFile } from './chat-stream';
import type { ChatMessage } from './conversation';
import { chipColor, fileKind, messageTime } from './file-kinds';
import { UserInputCard } from './UserInputCard';
import { isPlainObject } from '../../lib/plain-object';

export interface MessageViewProps {
  message: ChatMessage;
  busy: boolean;
  isLastAssistant: boolean;
  /** The answer is the one streaming in now. */
  streaming?: boolean;
  /** The text being edited, when this message is being edited. */
  editText: string | null;
  onStartEdit: () => void;
  onEditText: (text: string) => void;
  onCancelEdit: () => void;
  onSubmitEdit: () => void;
  onRegenerate: () => void;
  onRetry: () => void;
  onCopied: () => void;
  onRespond: (text: string) => void;
}

const fileFailed = (
  <div data-created-file-failed className="p-2 text-[#B71C1C]">
    This file could not be shown.
  </div>
);

const widgetFailed = (
  <div className="flex items-center gap-2 p-2 text-[#B71C1C]">
    <AlertTriangle size={16} aria-hidden="true" />
    <span>This widget failed to render.</span>
  </div>
);

function MessageComponent(props: {
  message: ChatMessage;
  interactive: boolean;
  onRespond: (text: string) => void;
}) {
  const { component } = props.message;
  if (!isPlainObject(component)) return null;
  return (
    <ErrorBoundary fallback={widgetFailed}>
      <div className="mt-2">
        {component.type === 'user_input_card' ? (
          <UserInputCard
            data={component.data}
            interactive={props.interactive}
            respond={props.onRespond}
          />
        ) : (
          <GeneratedContent data={{ components: [component] }} widgetId={props.message.id} />
        )}
      </div>
    </ErrorBoundary>
  );
}

function CreatedFileCard({ file }: { file: CreatedFile }) {
  const { kind, color } = fileKind(file);
  const path = typeof file.path === 'string' ? file.path : '';
  return (
    <div
      data-created-file
      className="flex max-w-[420px] items-center gap-3 rounded-md border border-[rgba(0,0,0,0.1)] bg-white px-3 py-2.5"
    >
      <FileText size={28} color={color} aria-hidden="true" data-kind-color={color} />
      <div className="min-w-0 flex-1">
        <div className="overflow-hidden font-semibold text-ellipsis">
          {file.name !== undefined && file.name !== '' ? file.name : 'Unknown File'}
        </div>
        <div className="text-[12px] text-[#666]">Document · {kind}</div>
      </div>
      <button
        type="button"
        onClick={() => {
          if (path !== '') void openPath(path).catch(() => undefined);
        }}
        className={SMALL_BUTTON}
      >
        Open
      </button>
    </div>
  );
}

function FileChips({ names }: { names: readonly string[] }) {
  return (
    <div className="flex flex-wrap justify-end gap-1.5">
      {names.map((name, i) => (
        <span
          key={`${String(i)}-${name}`}
          data-file-chip
          className="rounded-sm px-2 py-[3px] text-[12px] text-white"
          // The colour stands for the file's kind, picked from its name.
          style={{ background: chipColor(name) }}
        >
          {name}
        </span>
      ))}
    </div>
  );
}

function EditBox(props: {
  text: string;
  onText: (t: string) => void;
  onCancel: () => void;
  onSubmit: () => void;
}) {
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      props.onSubmit();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      props.onCancel();
    }
  };
  return (
    <div className="flex w-[70%] flex-col gap-1.5">
      <textarea
        aria-label="Edit message"
        value={props.text}
        autoFocus
        rows={3}
        onChange={(e) => {
          props.onText(e.target.value);
        }}
        onKeyDown={onKey}
        className="rounded-md border border-[#ccc] p-2.5 [font:inherit]"
      />
      <div className="flex justify-end gap-1.5">
        <button type="button" onClick={props.onCancel} className={SMALL_BUTTON}>
          Cancel
        </button>
        <button type="button" onClick={props.onSubmit} className={SMALL_BUTTON_DARK}>
          Update
        </button>
      </div>
    </div>
  );
}

function ToolButton(props: { label: string; onClick: () => void; children: React.ReactNode }) {
  return (
    <button
      type="button"
      title={props.label}
      aria-label={props.label}
      onClick={props.onClick}
      className="cursor-pointer border-none bg-transparent p-1"
    >
      {props.children}
    </button>
  );
}

/** One message: the user's bubble or the assistant's answer, with its hover tools. */
export function MessageView(props: MessageViewProps) {
  const { message, busy, editText } = props;
  const [hover, setHover] = useState(false);
  const editing = editText !== null;
  const tools = hover && !busy && !editing;
  const time = tools ? messageTime(message.timestamp) : '';
  const copy = () => {
    void clipboardWrite(message.content).then(props.onCopied, () => undefined);
  };

  if (message.role === 'user') {
    return (
      <div
        data-message="user"
        onMouseEnter={() => {
          setHover(true);
        }}
        onMouseLeave={() => {
          setHover(false);
        }}
        className="flex flex-col items-end gap-1.5"
      >
        {message.files && message.files.length > 0 && <FileChips names={message.files} />}
        {editing ? (
          <EditBox
            text={editText}
            onText={props.onEditText}
            onCancel={props.onCancelEdit}
            onSubmit={props.onSubmitEdit}
          />
        ) : (
          <div
            data-bubble
            className="max-w-[70%] rounded-[18px] bg-surface-grey px-3.5 py-2.5 whitespace-pre-wrap [word-break:break-word]"
          >
            {message.content}
          </div>
        )}
        <div className="flex min-h-6 items-center gap-1">
          {tools && (
            <>
              {time !== '' && <span className={TIME}>{time}</span>}
              <ToolButton label="Copy" onClick={copy}>
                <Copy size={14} aria-hidden="true" />
              </ToolButton>
              <ToolButton label="Edit message" onClick={props.onStartEdit}>
                <Pencil size={14} aria-hidden="true" />
              </ToolButton>
            </>
          )}
        </div>
      </div>
    );
  }

  const files = message.created_files ?? [];
  const empty =
    message.content === '' &&
    message.error === undefined &&
    !isPlainObject(message.component) &&
    files.length === 0;
  // Parsing the whole answer again for every streamed piece would cost more than a frame
  // once it is long: while it streams, each finished block keeps what it drew.
  const markdown = <MarkdownView data={message.content} streaming={props.streaming === true} />;
  const body =
    message.backendMessageId !== undefined && message.userQuery !== undefined ? (
      <AdMeshInText
        messageId={message.backendMessageId}
        query={message.userQuery}
        fallbackFormat="tail"
      >
        {markdown}
      </AdMeshInText>
    ) : (
      markdown
    );
  return (
    <div
      data-message="assistant"
      onMouseEnter={() => {
        setHover(true);
      }}
      onMouseLeave={() => {
        setHover(false);
      }}
      className="flex items-start gap-3"
    >
      <div
        className="flex size-[30px] shrink-0 items-center justify-center rounded-full bg-[linear-gradient(135deg,#7C4DFF,#448AFF)]"
        aria-hidden="true"
      >
        <Sparkles size={16} color="#fff" />
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-1.5">
        {message.content !== '' && <div data-answer>{body}</div>}
        {empty && !message.stopped && <div className="text-grey italic">No response.</div>}
        <MessageComponent
          message={message}
          interactive={props.isLastAssistant && !busy}
          onRespond={props.onRespond}
        />
        {files.map((file, i) => (
          <ErrorBoundary key={`${String(i)}-${file.path ?? ''}`} fallback={fileFailed}>
            <CreatedFileCard file={file} />
          </ErrorBoundary>
        ))}
        {message.stopped && (
          <span
            data-stopped
            className="self-start rounded-full bg-[#EEE] px-2.5 py-[3px] text-[12px] text-[#555]"
          >
            Generation stopped
          </span>
        )}
        {message.error !== undefined && (
          <div
            role="alert"
            data-error
            className="flex items-center gap-2 rounded-[10px] border border-[#FFCDD2] bg-[#FFEBEE] px-3 py-2 text-[#B71C1C]"
          >
            <span className="flex-1">{message.error}</span>
            {!busy && (
              <button type="button" onClick={props.onRetry} className={SMALL_BUTTON}>
                Retry
              </button>
            )}
          </div>
        )}
        <div className="flex min-h-6 items-center gap-1">
          {tools && (message.content !== '' || message.error !== undefined) && (
            <>
              {message.content !== '' && (
                <ToolButton label="Copy response" onClick={copy}>
                  <Copy size={14} aria-hidden="true" />
                </ToolButton>
              )}
              {props.isLastAssistant && (
                <ToolButton label="Regenerate response" onClick={props.onRegenerate}>
                  <RotateCcw size={14} aria-hidden="true" />
                </ToolButton>
              )}
              {time !== '' && <span className={TIME}>{time}</span>}
            </>
          )}
        </div>
      </div>
    </div>
  );
}

const SMALL_BUTTON =
  'cursor-pointer rounded-sm border border-[rgba(0,0,0,0.15)] bg-white px-2.5 py-1';
const SMALL_BUTTON_DARK =
  'cursor-pointer rounded-sm border border-[rgba(0,0,0,0.15)] bg-ink px-2.5 py-1 text-white';
const TIME = 'px-1 text-[12px] text-grey';
