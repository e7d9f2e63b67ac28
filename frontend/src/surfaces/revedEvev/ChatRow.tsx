import { Check, Pencil, Trash2, X } from 'lucide-react';
import { useState } from 'react';
import type { ChatSession } from './conversation';

export interface ChatRowProps {
  session: ChatSession;
  active: boolean;
  /** The rename text while this row is being renamed, else null. */
  renameText: string | null;
  confirmingDelete: boolean;
  onOpen: () => void;
  onStartRename: () => void;
  onRenameText: (text: string) => void;
  onSubmitRename: () => void;
  onCancelRename: () => void;
  onAskDelete: () => void;
  onConfirmDelete: () => void;
  onCancelDelete: () => void;
}

/** One saved chat in the sidebar: its title, and on hover Rename and Delete. */
export function ChatRow(props: ChatRowProps) {
  const { session, active, renameText, confirmingDelete } = props;
  const [hovered, setHovered] = useState(false);
  const title = session.title !== undefined && session.title !== '' ? session.title : 'Chat';

  if (renameText !== null) {
    return (
      <div data-chat-row={session.session_id} style={{ ...rowBox, gap: 4 }}>
        <input
          aria-label="Rename chat"
          value={renameText}
          autoFocus
          onChange={(event) => {
            props.onRenameText(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              props.onSubmitRename();
            } else if (event.key === 'Escape') {
              event.preventDefault();
              event.stopPropagation();
              props.onCancelRename();
            }
          }}
          style={{
            flex: 1,
            minWidth: 0,
            padding: '4px 6px',
            borderRadius: 6,
            border: '1px solid #007AFF',
            font: 'inherit',
          }}
        />
        <button
          type="button"
          aria-label="Save name"
          title="Save name"
          onClick={props.onSubmitRename}
          style={tool}
        >
          <Check size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label="Cancel"
          title="Cancel"
          onClick={props.onCancelRename}
          style={tool}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
    );
  }

  if (confirmingDelete) {
    return (
      <div data-chat-row={session.session_id} style={{ ...rowBox, gap: 4 }}>
        <span style={{ flex: 1, fontSize: 13, color: '#D32F2F' }}>Delete chat?</span>
        <button
          type="button"
          aria-label="Confirm delete"
          title="Confirm delete"
          onClick={props.onConfirmDelete}
          style={{ ...tool, color: '#D32F2F' }}
        >
          <Check size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label="Keep chat"
          title="Keep chat"
          onClick={props.onCancelDelete}
          style={tool}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
    );
  }

  return (
    <div
      data-chat-row={session.session_id}
      onMouseEnter={() => {
        setHovered(true);
      }}
      // A row that slid under a resting pointer (the one above it went) shows its tools on
      // the first move, without the pointer leaving and entering again.
      onMouseMove={() => {
        setHovered(true);
      }}
      onMouseLeave={() => {
        setHovered(false);
      }}
      style={{
        ...rowBox,
        background: active ? 'rgba(0,122,255,0.12)' : hovered ? 'rgba(0,0,0,0.04)' : 'transparent',
      }}
    >
      <button
        type="button"
        aria-current={active ? 'true' : undefined}
        onClick={props.onOpen}
        style={{
          flex: 1,
          minWidth: 0,
          textAlign: 'left',
          border: 'none',
          background: 'transparent',
          cursor: 'pointer',
          padding: '4px 2px',
          font: 'inherit',
          fontSize: 13,
          fontWeight: active ? 600 : 400,
          color: active ? '#007AFF' : '#1d1d1f',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
        }}
      >
        {title}
      </button>
      {hovered && (
        <>
          <button
            type="button"
            aria-label="Rename"
            title="Rename"
            onClick={props.onStartRename}
            style={tool}
          >
            <Pencil size={14} aria-hidden="true" />
          </button>
          <button
            type="button"
            aria-label="Delete"
            title="Delete"
            onClick={props.onAskDelete}
            style={tool}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </>
      )}
    </div>
  );
}

const rowBox = {
  display: 'flex',
  alignItems: 'center',
  borderRadius: 8,
  padding: '2px 6px',
  minHeight: 32,
} as const;

const tool = {
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  padding: 4,
  borderRadius: 6,
  display: 'flex',
  color: 'rgba(0,0,0,0.55)',
} as const;
