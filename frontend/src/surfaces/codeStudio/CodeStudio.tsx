import { useCallback, useEffect, useState } from 'react';
import type { SurfaceProps } from '../surface-contract';
import { ProjectPicker } from './ProjectPicker';
import { openSession, type StudioSession } from './session-link';
import { StudioWorkspace } from './StudioWorkspace';

/** The open project: its session, and the folder its workspace was made for. */
interface Opened {
  session: StudioSession;
  workspaceRoot: string;
}

/**
 * The code studio: the project picker until a project is open, then that project's workspace.
 * A project named by the desktop is opened once per mount; until it is, the picker shows.
 */
export function CodeStudio({
  initialProject,
  initialFile,
  onClose,
  onFocus,
  zIndex,
}: SurfaceProps<'codeStudio'>) {
  const [opened, setOpened] = useState<Opened | null>(null);
  const replaceSession = useCallback((session: StudioSession) => {
    setOpened((current) => (current ? { ...current, session } : current));
  }, []);

  useEffect(() => {
    const target = initialProject?.path
      ? { path: initialProject.path }
      : initialProject?.name
        ? { name: initialProject.name }
        : null;
    if (!target) return;
    let live = true;
    void openSession(target).then((result) => {
      if (live && 'session' in result)
        setOpened({ session: result.session, workspaceRoot: result.session.root });
    });
    return () => {
      live = false;
    };
    // Once per mount: the desktop makes a new studio when the project changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <div
      data-testid="code-studio"
      className="absolute inset-0 bg-[rgba(255,255,255,0.92)] font-inter text-black backdrop-blur-[20px]"
      style={{ zIndex }}
      onPointerDownCapture={onFocus}
    >
      {opened ? (
        <StudioWorkspace
          key={opened.workspaceRoot}
          session={opened.session}
          initialFile={initialFile}
          onSessionReplaced={replaceSession}
          onProjects={() => {
            setOpened(null);
          }}
          onClose={onClose}
        />
      ) : (
        <ProjectPicker
          onOpened={(session) => {
            setOpened({ session, workspaceRoot: session.root });
          }}
          onClose={onClose}
        />
      )}
    </div>
  );
}

export default CodeStudio;
