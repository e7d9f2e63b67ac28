import { motion } from 'framer-motion';
import { PanelLeftClose, PanelLeftOpen, Search, SquarePen, User, X } from 'lucide-react';
import { useMemo, useState } from 'react';
import { groupSessions, searchSessions } from './chat-history';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { ChatRow } from './ChatRow';
import type { ChatSession } from './conversation';

const rowFailed = (
  <div data-chat-row-failed style={{ padding: '6px 10px', fontSize: 13, color: '#B71C1C' }}>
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
      style={iconButton}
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
      style={
        open
          ? { ...iconButton, gap: 8, width: '100%', padding: '8px 10px', fontSize: 14 }
          : iconButton
      }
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
      style={{
        flexShrink: 0,
        height: '100%',
        overflow: 'hidden',
        display: 'flex',
        flexDirection: 'column',
        borderRight: '1px solid rgba(0,0,0,0.06)',
        background: 'rgba(245,245,247,0.8)',
      }}
    >
      <div
        style={{
          display: 'flex',
          flexDirection: 'column',
          gap: 6,
          padding: 10,
          alignItems: open ? 'stretch' : 'center',
        }}
      >
        {toggle}
        {newChat}
      </div>
      {open && (
        <>
          <div style={{ position: 'relative', margin: '0 10px 8px' }}>
            <Search
              size={14}
              aria-hidden="true"
              style={{ position: 'absolute', left: 8, top: 9, color: '#8e8e93' }}
            />
            <input
              aria-label="Search chats"
              placeholder="Search chats"
              value={search}
              onChange={(event) => {
                setSearch(event.target.value);
              }}
              style={{
                width: '100%',
                boxSizing: 'border-box',
                padding: '6px 28px',
                borderRadius: 8,
                border: '1px solid rgba(0,0,0,0.1)',
                font: 'inherit',
                fontSize: 13,
              }}
            />
            {search !== '' && (
              <button
                type="button"
                aria-label="Clear search"
                title="Clear search"
                onClick={() => {
                  setSearch('');
                }}
                style={{ ...iconButton, position: 'absolute', right: 2, top: 2, padding: 5 }}
              >
                <X size={14} aria-hidden="true" />
              </button>
            )}
          </div>
          <nav aria-label="Chats" style={{ flex: 1, overflowY: 'auto', padding: '0 8px' }}>
            {groups.length === 0 && (
              <p style={{ color: '#8e8e93', fontSize: 13, padding: '8px 6px' }}>
                {search.trim() !== '' ? 'No matching chats.' : 'No recent chats.'}
              </p>
            )}
            {groups.map((group) => (
              <section key={group.label} data-chat-group={group.label} style={{ marginBottom: 10 }}>
                <h3
                  style={{ fontSize: 11, fontWeight: 600, color: '#8e8e93', margin: '6px 6px 4px' }}
                >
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
          <div
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 8,
              padding: 12,
              borderTop: '1px solid rgba(0,0,0,0.06)',
            }}
          >
            <span
              aria-hidden="true"
              style={{
                width: 28,
                height: 28,
                borderRadius: '50%',
                background: 'linear-gradient(135deg, #7B61FF, #00C6FF)',
                color: '#fff',
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
              }}
            >
              <User size={16} />
            </span>
            <span style={{ fontSize: 13, fontWeight: 500 }}>You</span>
          </div>
        </>
      )}
    </motion.aside>
  );
}

const iconButton = {
  border: 'none',
  background: 'transparent',
  cursor: 'pointer',
  padding: 6,
  borderRadius: 8,
  display: 'flex',
  alignItems: 'center',
  color: 'rgba(0,0,0,0.65)',
  font: 'inherit',
} as const;
