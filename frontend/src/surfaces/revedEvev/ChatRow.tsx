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
      <div data-chat-row={session.session_id} className={`${ROW} gap-1`}>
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
          className="min-w-0 flex-1 rounded-[6px] border border-blue px-1.5 py-1"
        />
        <button
          type="button"
          aria-label="Save name"
          title="Save name"
          onClick={props.onSubmitRename}
          className={TOOL}
        >
          <Check size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label="Cancel"
          title="Cancel"
          onClick={props.onCancelRename}
          className={TOOL}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
    );
  }

  if (confirmingDelete) {
    return (
      <div data-chat-row={session.session_id} className={`${ROW} gap-1`}>
        <span className="flex-1 text-[13px] text-[#D32F2F]">Delete chat?</span>
        <button
          type="button"
          aria-label="Confirm delete"
          title="Confirm delete"
          onClick={props.onConfirmDelete}
          className={`${TOOL_BASE} text-[#D32F2F]`}
        >
          <Check size={14} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label="Keep chat"
          title="Keep chat"
          onClick={props.onCancelDelete}
          className={TOOL}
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
      className={`${ROW} ${
        active ? 'bg-[rgba(0,122,255,0.12)]' : hovered ? 'bg-[rgba(0,0,0,0.04)]' : 'bg-transparent'
      }`}
    >
      <button
        type="button"
        aria-current={active ? 'true' : undefined}
        onClick={props.onOpen}
        className={`min-w-0 flex-1 cursor-pointer truncate border-none bg-transparent px-0.5 py-1 text-left text-[13px] ${
          active ? 'font-semibold text-blue' : 'font-normal text-ink'
        }`}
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
            className={TOOL}
          >
            <Pencil size={14} aria-hidden="true" />
          </button>
          <button
            type="button"
            aria-label="Delete"
            title="Delete"
            onClick={props.onAskDelete}
            className={TOOL}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </>
      )}
    </div>
  );
}

const ROW = 'flex min-h-8 items-center rounded-sm px-1.5 py-0.5';
const TOOL_BASE = 'flex cursor-pointer rounded-[6px] border-none bg-transparent p-1';
const TOOL = `${TOOL_BASE} text-[rgba(0,0,0,0.55)]`;
