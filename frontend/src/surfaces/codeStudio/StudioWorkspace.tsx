import { FolderOpen, Loader2, SquareTerminal, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { setUiContext } from '../../lib/ui-context';
import { useStore } from '../../lib/store';
import { CodeEditor } from './CodeEditor';
import { createCopilotActions } from './copilot-actions';
import { CopilotPanel } from './CopilotPanel';
import { useCopilotRun } from './useCopilotRun';
import { createCopilotStore } from './copilot-store';
import { createFileModel, relativeToRoot } from './file-model';
import { FileTree } from './FileTree';
import { languageForPath } from './language-for-path';
import { createSessionLink, type StudioSession } from './session-link';
import { StudioLogo } from './StudioLogo';
import { TabBar } from './TabBar';
import { TerminalPane } from './TerminalPane';

export interface StudioWorkspaceProps {
  session: StudioSession;
  /** A file to open once, when the workspace first shows. */
  initialFile: string | undefined;
  /** The session was replaced (same root): the studio shows the new one. */
  onSessionReplaced: (session: StudioSession) => void;
  /** Back to the project picker. */
  onProjects: () => void;
  onClose: () => void;
}

export const CONTEXT_KEY = 'codeStudio';

/** The UI-context line of the open project and its active file. */
export const contextLine = (name: string, root: string, active: string | null) =>
  `Code Studio: project ${name} (${root})${active ? `, editing ${active}` : ''}`;

const barButton =
  'flex h-7 items-center gap-1.5 rounded-[8px] px-2.5 text-[12.5px] text-black/75 hover:bg-black/10';

/** One workspace per project folder: file tree, tabs and editor, terminal, copilot. */
export function StudioWorkspace({
  session,
  initialFile,
  onSessionReplaced,
  onProjects,
  onClose,
}: StudioWorkspaceProps) {
  const [parts] = useState(() => {
    const copilot = createCopilotStore(session);
    const link = createSessionLink(session);
    const files = createFileModel(link, copilot);
    return { copilot, link, files, actions: createCopilotActions(copilot, link, files) };
  });
  const { copilot, link, files, actions } = parts;
  useCopilotRun(copilot, actions);
  useEffect(() => link.onReplace(onSessionReplaced), [link, onSessionReplaced]);
  const [opening] = useState(() =>
    initialFile ? relativeToRoot(initialFile, session.root) : undefined,
  );
  const active = useStore(files.store, (s) => s.active);
  const running = useStore(copilot, (s) => s.running);
  const [terminal, setTerminal] = useState({ made: false, shown: false });
  // After a failed save on leaving, the next press leaves all the same.
  const leaveArmed = useRef(false);
  const left = useRef(false);
  const leaving = useRef(false);

  useEffect(() => {
    void files.refreshTree();
    if (opening) void files.openFile(opening);
  }, [files, opening]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 's') return;
      if (event.defaultPrevented) return;
      event.preventDefault();
      void files.save();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [files]);

  useEffect(() => {
    setUiContext(CONTEXT_KEY, contextLine(session.name, session.root, active));
  }, [session.name, session.root, active]);
  useEffect(
    () => () => {
      setUiContext(CONTEXT_KEY, null);
    },
    [],
  );

  // The desktop may take the studio away (its shortcut, an agent command): edits still reach
  // the disk, in tab order.
  useEffect(
    () => () => {
      if (!left.current) void files.saveAllDirty();
    },
    [files],
  );

  const leave = async (then: () => void) => {
    if (leaving.current) return;
    leaving.current = true;
    try {
      if (!leaveArmed.current && !(await files.saveAllDirty())) {
        leaveArmed.current = true;
        return;
      }
      left.current = true;
      then();
    } finally {
      leaving.current = false;
    }
  };

  return (
    <div
      className="flex h-full flex-col"
      data-testid="studio-workspace"
      data-session-id={session.id}
    >
      <div className="flex h-[42px] shrink-0 items-center gap-2 border-b border-black/10 px-3">
        <StudioLogo size={26} />
        <span className="text-[14px] font-semibold">Code Studio</span>
        <span className="max-w-[480px] truncate text-[12.5px] text-black/50" title={session.root}>
          {session.name} — {session.root}
        </span>
        <span className="flex-1" />
        <button
          type="button"
          title="Toggle terminal"
          className={`${barButton} ${terminal.shown ? 'bg-[rgba(0,0,0,0.14)]' : ''}`}
          onClick={() => {
            setTerminal((t) => ({ made: true, shown: !t.shown }));
          }}
        >
          <SquareTerminal size={14} /> Terminal
        </button>
        <button
          type="button"
          title="Switch project"
          className={barButton}
          onClick={() => void leave(onProjects)}
        >
          <FolderOpen size={14} /> Projects
        </button>
        <button
          type="button"
          title="Close"
          aria-label="Close"
          className={barButton}
          onClick={() => void leave(onClose)}
        >
          <X size={15} />
        </button>
      </div>
      <div className="flex min-h-0 flex-1">
        <FileTree files={files} />
        <div className="flex min-w-0 flex-1 flex-col">
          <TabBar files={files} />
          <div className="min-h-0 flex-1">
            <CodeEditor files={files} />
          </div>
          {terminal.made && <TerminalPane root={session.root} shown={terminal.shown} />}
          <div className="flex h-6 shrink-0 items-center gap-3 border-t border-black/10 px-3 text-[11.5px] text-black/55">
            <span className="truncate">{session.root}</span>
            <span className="flex-1" />
            {running && (
              <span className="flex items-center gap-1 text-[#9b8cff]">
                <Loader2 size={12} className="animate-spin" /> Tarni is working…
              </span>
            )}
            {active && <span data-testid="editor-language">{languageForPath(active)}</span>}
          </div>
        </div>
        <CopilotPanel copilot={copilot} actions={actions} />
      </div>
    </div>
  );
}
