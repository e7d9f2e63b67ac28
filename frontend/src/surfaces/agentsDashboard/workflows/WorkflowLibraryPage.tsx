import { Plus } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';
import { ActivityTab } from './library/ActivityTab';
import { Composer } from './library/Composer';
import type { CardActions } from './library/GraphCard';
import { LazyCrewWarRoom } from './library/LazyCrewWarRoom';
import { deleteGraph, duplicateGraph, stopRun } from './library/library-api';
import type { LibraryEntry } from './library/library-model';
import { LibraryGrid } from './library/LibraryGrid';
import { LibraryTabs, type LibraryTab } from './library/LibraryTabs';
import { SchedulesTab } from './library/SchedulesTab';
import { useWorkflowLibrary } from './library/useWorkflowLibrary';
import { LazyWorkflowCanvas, LazyWorkflowStepsEditor } from './LazyWorkflowEditors';
import type { WorkflowGraph } from './model';

/** An editor shown in place of the list; the list stops refreshing meanwhile. */
type SubView =
  | { kind: 'steps'; graphId?: string | undefined; draft?: WorkflowGraph | undefined }
  | { kind: 'canvas'; graphId: string }
  | null;

/**
 * The Workflows tab of the agents dashboard: a box to have the agent draft a workflow, the saved
 * workflows with a picture of each, the runs in progress and past, and the schedules. The steps
 * editor, the canvas editor and the crew war room open over it.
 */
export function WorkflowLibraryPage() {
  const [tab, setTab] = useState<LibraryTab>('library');
  const [subView, setSubView] = useState<SubView>(null);
  const [warRoom, setWarRoom] = useState(false);
  const library = useWorkflowLibrary(subView !== null);
  const { refresh, run } = library;

  const startRun = useCallback(
    (graphId: string) => {
      void run(graphId).then((started) => {
        if (started) setTab('activity');
      });
    },
    [run],
  );
  const actions = useMemo<CardActions>(
    () => ({
      edit: (graphId) => {
        setSubView({ kind: 'steps', graphId });
      },
      run: startRun,
      duplicate: (entry: LibraryEntry) => {
        void duplicateGraph(entry.id, entry.name).then(refresh);
      },
      remove: (entry: LibraryEntry) => {
        if (!window.confirm(`Delete "${entry.name}"?`)) return;
        void deleteGraph(entry.id).then(refresh);
      },
    }),
    [startRun, refresh],
  );
  const back = useCallback(() => {
    setSubView(null);
  }, []);

  if (subView?.kind === 'steps') {
    return (
      <div className="h-full min-h-[560px]">
        <LazyWorkflowStepsEditor
          graphId={subView.graphId}
          draft={subView.draft}
          onClose={back}
          onOpenCanvas={(graphId) => {
            setSubView({ kind: 'canvas', graphId });
          }}
        />
      </div>
    );
  }
  if (subView?.kind === 'canvas') {
    return (
      <div className="h-full min-h-[560px]">
        <LazyWorkflowCanvas graphId={subView.graphId} onClose={back} />
      </div>
    );
  }

  return (
    <section data-testid="workflow-library" className="relative flex flex-col gap-5 p-8">
      <header className="flex items-start gap-4">
        <div className="min-w-0 flex-1">
          <h2 className="m-0 text-2xl font-bold text-ink">Workflows</h2>
          <p className="m-0 mt-1 text-sm text-grey">Your agents, working together on autopilot.</p>
        </div>
        <button
          type="button"
          onClick={() => {
            setSubView({ kind: 'steps' });
          }}
          className="flex shrink-0 items-center gap-1.5 rounded-sm bg-black/5 px-4 py-2 text-sm font-semibold text-ink"
        >
          <Plus size={15} aria-hidden="true" /> Start from scratch
        </button>
      </header>
      <Composer
        onDraft={(draft) => {
          setSubView({ kind: 'steps', draft });
        }}
        onBrainstorm={() => {
          setWarRoom(true);
        }}
      />
      <LibraryTabs
        tab={tab}
        onTab={setTab}
        graphCount={library.graphs.length}
        activeCount={library.active.length}
      />
      {tab === 'library' && (
        <LibraryGrid
          graphs={library.graphs}
          cards={library.cards}
          actions={actions}
          onScratch={() => {
            setSubView({ kind: 'steps' });
          }}
        />
      )}
      {tab === 'activity' && (
        <ActivityTab
          active={library.active}
          history={library.history}
          live={library.live}
          onStop={(runId) => {
            void stopRun(runId).then(refresh);
          }}
        />
      )}
      {tab === 'schedules' && (
        <SchedulesTab graphs={library.graphs} recurring={library.recurring} onRun={startRun} />
      )}
      {warRoom && (
        <div
          data-testid="war-room-overlay"
          className="fixed inset-0 z-10 flex items-center justify-center bg-black/30"
        >
          <LazyCrewWarRoom
            onClose={() => {
              setWarRoom(false);
            }}
          />
        </div>
      )}
    </section>
  );
}
