import { useCallback, useEffect, useRef, useState } from 'react';
import {
  defaultChain,
  fromStepChain,
  toStepChain,
  type StepChain,
  type WorkflowGraph,
} from '../model';
import { loadGraph, saveGraph } from '../workflow-api';
import { STEPS_REQUEST_LIMIT_MS, fetchSpecialisedAgents, fetchTools } from './steps-api';
import {
  keepUnchangedSteps,
  validationError,
  type SpecialisedAgent,
  type Tool,
} from './steps-logic';

type Show = (text: string, error?: boolean) => void;

const orElse = (text: string | undefined, fallback: string) =>
  text === undefined || text === '' ? fallback : text;

const SAVE_FAILED = "Couldn't save — check every step is filled in.";

export interface StepsDocumentInputs {
  graphId?: string | undefined;
  draft?: WorkflowGraph | undefined;
  onOpenCanvas: (graphId: string) => void;
  show: Show;
}

/**
 * The workflow the steps editor shows: its name, chain and id, loaded from the agent or taken
 * from a draft, with the agents and tools its cards offer, and Save. A graph that is not
 * linear is handed to the canvas (a draft after saving it as it is).
 */
export function useStepsDocument({ graphId, draft, onOpenCanvas, show }: StepsDocumentInputs) {
  const draftChain = draft ? toStepChain(draft) : null;
  const [name, setNameState] = useState(() => orElse(draft?.name, 'New Workflow'));
  const [chain, setChainState] = useState<StepChain>(() => draftChain ?? defaultChain());
  const [savedId, setSavedId] = useState<string | null>(
    () => graphId ?? (orElse(draft?.id, '') || null),
  );
  const [loading, setLoading] = useState(Boolean(graphId));
  const [saving, setSaving] = useState(false);
  const [agents, setAgents] = useState<SpecialisedAgent[]>([]);
  const [tools, setTools] = useState<Tool[]>([]);
  // Edits since the last save: "Open in canvas" saves them first, so the canvas shows them.
  const dirty = useRef(false);
  const openCanvas = useRef(onOpenCanvas);
  useEffect(() => {
    openCanvas.current = onOpenCanvas;
  });
  const draftRef = useRef(draft);

  useEffect(() => {
    const ended = new AbortController();
    const gone = () => ended.signal.aborted;
    void fetchSpecialisedAgents().then((list) => {
      if (!gone()) setAgents(list);
    });
    void fetchTools().then((list) => {
      if (!gone()) setTools(list);
    });
    const given = draftRef.current;
    if (graphId) {
      loadGraph(graphId, STEPS_REQUEST_LIMIT_MS).then(
        (graph) => {
          if (gone()) return;
          const loaded = toStepChain(graph);
          if (!loaded) {
            openCanvas.current(graphId);
            return;
          }
          setLoading(false);
          setNameState(graph.name || 'Workflow');
          setChainState(loaded);
        },
        () => {
          if (gone()) return;
          setLoading(false);
          show("Couldn't load the workflow.", true);
        },
      );
    } else if (given && !toStepChain(given)) {
      // A composed draft that is not linear keeps its nodes: stored as it is, then drawn whole.
      saveGraph({ ...given, version: 2, id: given.id || '' }, STEPS_REQUEST_LIMIT_MS).then(
        (outcome) => {
          if (gone()) return;
          if (outcome.ok) openCanvas.current(outcome.id);
          else show(SAVE_FAILED, true);
        },
        () => {
          if (!gone()) show(SAVE_FAILED, true);
        },
      );
    }
    return () => {
      ended.abort();
    };
  }, [graphId, show]);

  const setName = useCallback((text: string) => {
    dirty.current = true;
    setNameState(text);
  }, []);
  const setChain = useCallback((change: (old: StepChain) => StepChain) => {
    dirty.current = true;
    setChainState(change);
  }, []);
  /** Replaces name and chain at once (Copilot and Undo). */
  const replace = useCallback((nextName: string, nextChain: StepChain) => {
    dirty.current = true;
    setNameState(nextName);
    setChainState((current) => keepUnchangedSteps(current, nextChain));
  }, []);

  /** Saves the chain; resolves with the graph id, or null when nothing was saved. */
  const save = useCallback(
    async (quiet = false): Promise<string | null> => {
      const invalid = validationError(chain);
      if (invalid) {
        show(invalid, true);
        return null;
      }
      setSaving(true);
      const wasDirty = dirty.current;
      dirty.current = false;
      try {
        const outcome = await saveGraph(
          fromStepChain(savedId ?? '', name, chain),
          STEPS_REQUEST_LIMIT_MS,
        );
        if (!outcome.ok) throw new Error('refused');
        setSavedId(outcome.id);
        if (!quiet) show('Saved ✓');
        return outcome.id;
      } catch {
        if (wasDirty) dirty.current = true;
        show(SAVE_FAILED, true);
        return null;
      } finally {
        setSaving(false);
      }
    },
    [chain, name, savedId, show],
  );

  /** Opens the canvas on this workflow, saving unsaved edits (or a never-saved one) first. */
  const toCanvas = useCallback(async () => {
    const id = savedId && !dirty.current ? savedId : await save(true);
    if (id) openCanvas.current(id);
  }, [save, savedId]);

  return {
    name,
    setName,
    chain,
    setChain,
    replace,
    savedId,
    loading,
    saving,
    agents,
    tools,
    save,
    toCanvas,
  };
}
