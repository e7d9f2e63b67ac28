import { motion } from 'framer-motion';
import { PanelLeftClose, PanelLeftOpen, Search, SquarePen, User, X } from 'lucide-react';
import { useMemo, useState } from 'react';
import { groupSessions, searchSessions } from './chat-history';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { ChatRow } from './ChatRow';
import type { ChatSession } from './conversation';

const rowFailed = (
  <div data-chat-row-failed className="px-2.5 py-1.5 text-[13px] text-[#B71C1C]">
    This chat could not be shown.
  </div>
);

const COLLAPSED_PX = 56;
const OPEN_PX = 260;
const WIDTH_SECONDS = 0.22;

export interface ChatSidebarProps {
  sessions: readonly ChatSession[];
  currentId: string | null;
  onNewChat: () => void;
  onOpen: (id: string) => void;
  onRename: (id: string, title: string) => void;
  onDelete: (id: string) => void;
}

/** The saved chats beside the conversation: collapsed to two buttons, or open with the list. */
export function ChatSidebar({
  sessions,
  currentId,
  onNewChat,
  onOpen,
  onRename,
  onDelete,
}: ChatSidebarProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  // One row at a time is being renamed or asked about deleting; starting one ends the other.
  const [renaming, setRenaming] = useState<{ id: string; text: string } | null>(null);
  const [confirming, setConfirming] = useState<string | null>(null);

  // The day's bounds are taken when the sidebar opens: grouping stays a pure function of it.
  const [now, setNow] = useState(() => Date.now());
  const groups = useMemo(
    () => groupSessions(searchSessions(sessions, search), now),
    [sessions, search, now],
  );

  const toggle = (
    <button
      type="button"
      aria-label={open ? 'Close sidebar' : 'Open sidebar'}
      title={open ? 'Close sidebar' : 'Open sidebar'}
      onClick={() => {
        if (!open) setNow(Date.now());
        setOpen(!open);
      }}
      className={ICON_BUTTON}
    >
      {open ? (
        <PanelLeftClose size={20} aria-hidden="true" />
      ) : (
        <PanelLeftOpen size={20} aria-hidden="true" />
      )}
    </button>
  );
  const newChat = (
    <button
      type="button"
      aria-label="New Chat"
      title="New Chat"
      onClick={onNewChat}
      className={open ? `${ICON_BUTTON_BASE} w-full gap-2 px-2.5 py-2 text-[14px]` : ICON_BUTTON}
    >
      <SquarePen size={18} aria-hidden="true" />
      {open && <span>New Chat</span>}
    </button>
  );

  return (
    <motion.aside
      data-chat-sidebar={open ? 'open' : 'collapsed'}
      initial={false}
      animate={{ width: open ? OPEN_PX : COLLAPSED_PX }}
      transition={{ duration: WIDTH_SECONDS }}
      className="flex h-full shrink-0 flex-col overflow-hidden border-r border-[rgba(0,0,0,0.06)] bg-[rgba(245,245,247,0.8)]"
    >
      <div className={`flex flex-col gap-1.5 p-2.5 ${open ? 'items-stretch' : 'items-center'}`}>
        {toggle}
        {newChat}
      </div>
      {open && (
        <>
          <div className="relative mx-2.5 mt-0 mb-2">
            <Search size={14} aria-hidden="true" className="absolute top-[9px] left-2 text-grey" />
            <input
              aria-label="Search chats"
              placeholder="Search chats"
              value={search}
              onChange={(event) => {
                setSearch(event.target.value);
              }}
              className="box-border w-full rounded-sm border border-[rgba(0,0,0,0.1)] px-7 py-1.5 text-[13px]"
            />
            {search !== '' && (
              <button
                type="button"
                aria-label="Clear search"
                title="Clear search"
                onClick={() => {
                  setSearch('');
                }}
                className={`${ICON_BUTTON_BASE} absolute top-0.5 right-0.5 p-[5px]`}
              >
                <X size={14} aria-hidden="true" />
              </button>
            )}
          </div>
          <nav aria-label="Chats" className="flex-1 overflow-y-auto px-2 py-0">
            {groups.length === 0 && (
              <p className="px-1.5 py-2 text-[13px] text-grey">
                {search.trim() !== '' ? 'No matching chats.' : 'No recent chats.'}
              </p>
            )}
            {groups.map((group) => (
              <section key={group.label} data-chat-group={group.label} className="mb-2.5">
                <h3 className="mx-1.5 mt-1.5 mb-1 text-[11px] font-semibold text-grey">
                  {group.label}
                </h3>
                {group.sessions.map((session) => {
                  const id = session.session_id;
                  return (
                    <ErrorBoundary key={id} fallback={rowFailed}>
                      <ChatRow
                        session={session}
                        active={id === currentId}
                        renameText={renaming?.id === id ? renaming.text : null}
                        confirmingDelete={confirming === id}
                        onOpen={() => {
                          onOpen(id);
                        }}
                        onStartRename={() => {
                          setConfirming(null);
                          setRenaming({ id, text: session.title ?? '' });
                        }}
                        onRenameText={(text) => {
                          setRenaming({ id, text });
                        }}
                        onSubmitRename={() => {
                          const text = renaming?.text ?? '';
                          setRenaming(null);
                          onRename(id, text);
                        }}
                        onCancelRename={() => {
                          setRenaming(null);
                        }}
                        onAskDelete={() => {
                          setRenaming(null);
                          setConfirming(id);
                        }}
                        onConfirmDelete={() => {
                          setConfirming(null);
                          onDelete(id);
                        }}
                        onCancelDelete={() => {
                          setConfirming(null);
                        }}
                      />
                    </ErrorBoundary>
                  );
                })}
              </section>
            ))}
          </nav>
          <div className="flex items-center gap-2 border-t border-[rgba(0,0,0,0.06)] p-3">
            <span
              aria-hidden="true"
              className="flex size-7 items-center justify-center rounded-full bg-[linear-gradient(135deg,#7B61FF,#00C6FF)] text-white"
            >
              <User size={16} />
            </span>
            <span className="text-[13px] font-medium">You</span>
          </div>
        </>
      )}
    </motion.aside>
  );
}

// The sidebar's buttons: a bare icon that lights no background of its own.
const ICON_BUTTON_BASE =
  'flex cursor-pointer items-center rounded-sm border-none bg-transparent text-[rgba(0,0,0,0.65)]';
const ICON_BUTTON = `${ICON_BUTTON_BASE} p-1.5`;
