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
  <div data-created-file-failed style={{ color: '#B71C1C', padding: 8 }}>
    This file could not be shown.
  </div>
);

const widgetFailed = (
  <div style={{ display: 'flex', gap: 8, alignItems: 'center', color: '#B71C1C', padding: 8 }}>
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
      <div style={{ marginTop: 8 }}>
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
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        border: '1px solid rgba(0,0,0,0.1)',
        borderRadius: 12,
        padding: '10px 12px',
        background: '#fff',
        maxWidth: 420,
      }}
    >
      <FileText size={28} color={color} aria-hidden="true" data-kind-color={color} />
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontWeight: 600, overflow: 'hidden', textOverflow: 'ellipsis' }}>
          {file.name !== undefined && file.name !== '' ? file.name : 'Unknown File'}
        </div>
        <div style={{ fontSize: 12, color: '#666' }}>Document · {kind}</div>
      </div>
      <button
        type="button"
        onClick={() => {
          if (path !== '') void openPath(path).catch(() => undefined);
        }}
        style={smallButton}
      >
        Open
      </button>
    </div>
  );
}

function FileChips({ names }: { names: readonly string[] }) {
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6, justifyContent: 'flex-end' }}>
      {names.map((name, i) => (
        <span
          key={`${String(i)}-${name}`}
          data-file-chip
          style={{
            background: chipColor(name),
            color: '#fff',
            borderRadius: 8,
            padding: '3px 8px',
            fontSize: 12,
          }}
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
    <div style={{ display: 'flex', flexDirection: 'column', gap: 6, width: '70%' }}>
      <textarea
        aria-label="Edit message"
        value={props.text}
        autoFocus
        rows={3}
        onChange={(e) => {
          props.onText(e.target.value);
        }}
        onKeyDown={onKey}
        style={{ borderRadius: 12, padding: 10, font: 'inherit', border: '1px solid #ccc' }}
      />
      <div style={{ display: 'flex', gap: 6, justifyContent: 'flex-end' }}>
        <button type="button" onClick={props.onCancel} style={smallButton}>
          Cancel
        </button>
        <button
          type="button"
          onClick={props.onSubmit}
          style={{ ...smallButton, background: '#1d1d1f', color: '#fff' }}
        >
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
      style={{ border: 'none', background: 'transparent', cursor: 'pointer', padding: 4 }}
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
        style={{ display: 'flex', flexDirection: 'column', alignItems: 'flex-end', gap: 6 }}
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
            style={{
              maxWidth: '70%',
              background: '#F2F2F7',
              borderRadius: 18,
              padding: '10px 14px',
              whiteSpace: 'pre-wrap',
              wordBreak: 'break-word',
            }}
          >
            {message.content}
          </div>
        )}
        <div style={{ display: 'flex', gap: 4, alignItems: 'center', minHeight: 24 }}>
          {tools && (
            <>
              {time !== '' && <span style={timeStyle}>{time}</span>}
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
      style={{ display: 'flex', gap: 12, alignItems: 'flex-start' }}
    >
      <div style={avatarStyle} aria-hidden="true">
        <Sparkles size={16} color="#fff" />
      </div>
      <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 6 }}>
        {message.content !== '' && <div data-answer>{body}</div>}
        {empty && !message.stopped && (
          <div style={{ color: '#8E8E93', fontStyle: 'italic' }}>No response.</div>
        )}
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
          <span data-stopped style={stoppedChip}>
            Generation stopped
          </span>
        )}
        {message.error !== undefined && (
          <div role="alert" data-error style={errorBox}>
            <span style={{ flex: 1 }}>{message.error}</span>
            {!busy && (
              <button type="button" onClick={props.onRetry} style={smallButton}>
                Retry
              </button>
            )}
          </div>
        )}
        <div style={{ display: 'flex', gap: 4, alignItems: 'center', minHeight: 24 }}>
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
              {time !== '' && <span style={timeStyle}>{time}</span>}
            </>
          )}
        </div>
      </div>
    </div>
  );
}

const smallButton = {
  border: '1px solid rgba(0,0,0,0.15)',
  borderRadius: 8,
  padding: '4px 10px',
  background: '#fff',
  cursor: 'pointer',
} as const;
const timeStyle = { fontSize: 12, color: '#8E8E93', padding: '0 4px' } as const;
const avatarStyle = {
  width: 30,
  height: 30,
  borderRadius: '50%',
  background: 'linear-gradient(135deg, #7C4DFF, #448AFF)',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  flexShrink: 0,
} as const;
const stoppedChip = {
  alignSelf: 'flex-start',
  fontSize: 12,
  color: '#555',
  background: '#EEE',
  borderRadius: 999,
  padding: '3px 10px',
} as const;
const errorBox = {
  display: 'flex',
  gap: 8,
  alignItems: 'center',
  background: '#FFEBEE',
  color: '#B71C1C',
  border: '1px solid #FFCDD2',
  borderRadius: 10,
  padding: '8px 12px',
} as const;
