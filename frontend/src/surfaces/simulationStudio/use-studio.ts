import { useCallback, useEffect, useRef, useState } from 'react';
import { nextId } from '../../lib/next-id';
import { normalizeSimSpec } from '../../simulation/normalize-sim-spec';
import { onSimError } from '../../simulation/sim-errors';
import type { SimSpec } from '../../simulation/sim-spec';
import { errorOf, postSim } from './sim-api';
import { TORUS_KNOT } from './presets';
import {
  composeMessage,
  deleteEntry,
  patchedCopy,
  readLibrary,
  redoStep,
  saveEntry,
  undoStep,
  withHistory,
  type History,
  type LibraryEntry,
} from './studio-logic';

export type StudioMode = '3d' | '2d' | 'auto';

export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant';
  text: string;
  meta?: string;
}

const START: History = { spec: normalizeSimSpec(TORUS_KNOT.spec), undo: [], redo: [] };

/**
 * The Studio's state and what changes it. Replies act on the description shown when they arrive, so
 * the history is read through a ref that is always the latest, not a render's copy.
 */
export function useStudio() {
  const [history, setHistoryState] = useState<History>(START);
  const historyRef = useRef(history);
  const setHistory = useCallback((next: History) => {
    historyRef.current = next;
    setHistoryState(next);
  }, []);

  const [reset, setReset] = useState(0);
  const [chat, setChat] = useState<readonly ChatMessage[]>([]);
  const [errorBar, setErrorBar] = useState<string | null>(null);
  const [fixError, setFixError] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [editing, setEditing] = useState(false);
  const [fixing, setFixing] = useState(false);
  const [library, setLibraryState] = useState<readonly LibraryEntry[]>(readLibrary);
  const libraryRef = useRef(library);
  const setLibrary = useCallback((next: readonly LibraryEntry[]) => {
    libraryRef.current = next;
    setLibraryState(next);
  }, []);
  // In-flight flags as refs too: a second Enter in the same frame must see the first.
  const inFlight = useRef({ generate: false, edit: false, fix: false });

  useEffect(() => onSimError(setFixError), []);

  const say = useCallback((text: string, meta?: string) => {
    setChat((list) => [...list, { id: nextId(), role: 'assistant', text, meta }]);
  }, []);

  const restart = useCallback(() => {
    setReset((n) => n + 1);
  }, []);

  const setWithHistory = useCallback(
    (spec: unknown) => {
      setHistory(withHistory(historyRef.current, normalizeSimSpec(spec)));
    },
    [setHistory],
  );

  /** A new whole spec: kept for undo, the preview started afresh, the assistant's word said. */
  const apply = useCallback(
    (spec: unknown, message?: string) => {
      setWithHistory(spec);
      setFixError(null);
      restart();
      if (message !== undefined) say(message);
    },
    [restart, say, setWithHistory],
  );

  const undo = useCallback(() => {
    setHistory(undoStep(historyRef.current));
  }, [setHistory]);
  const redo = useCallback(() => {
    setHistory(redoStep(historyRef.current));
  }, [setHistory]);

  /** A slider's value: shown at once, neither kept for undo nor normalized. */
  const setParameter = useCallback(
    (pointer: string, value: number) => {
      const current = historyRef.current;
      const patched = patchedCopy(current.spec, [{ op: 'replace', path: pointer, value }]);
      if (patched !== undefined) {
        setHistory({ ...current, spec: patched as SimSpec });
      }
    },
    [setHistory],
  );

  const generate = useCallback(
    async (prompt: string, mode: StudioMode, research: true | null) => {
      const trimmed = prompt.trim();
      if (trimmed === '' || inFlight.current.generate) return;
      inFlight.current.generate = true;
      setGenerating(true);
      setErrorBar(null);
      const call = await postSim('/api/sim/compose', { prompt: trimmed, mode, research });
      inFlight.current.generate = false;
      setGenerating(false);
      if ('failure' in call) {
        setErrorBar(`Could not reach the agent: ${call.failure}`);
        return;
      }
      const { reply } = call;
      if (reply.ok === true && reply.spec !== undefined && reply.spec !== null) {
        const spec = normalizeSimSpec(reply.spec);
        setHistory({ spec, undo: [], redo: [] });
        setFixError(null);
        restart();
        const message = composeMessage(spec, trimmed, reply.meta);
        setChat([{ id: nextId(), role: 'assistant', text: message.text, meta: message.meta }]);
        return;
      }
      setErrorBar(errorOf(reply) ?? 'Generation failed.');
    },
    [restart, setHistory],
  );

  const edit = useCallback(
    async (instruction: string) => {
      if (instruction.trim() === '' || inFlight.current.edit) return false;
      inFlight.current.edit = true;
      setEditing(true);
      setChat((list) => [...list, { id: nextId(), role: 'user', text: instruction }]);
      setErrorBar(null);
      const call = await postSim('/api/sim/edit', {
        spec: historyRef.current.spec,
        instruction,
      });
      inFlight.current.edit = false;
      setEditing(false);
      if ('failure' in call) {
        say(`Agent unreachable: ${call.failure}`);
        return true;
      }
      const { reply } = call;
      if (reply.ok === true && Array.isArray(reply.patch)) {
        const patch = reply.patch as unknown[];
        const patched = patchedCopy(historyRef.current.spec, patch);
        if (patched === undefined) {
          say("Couldn't apply that edit.");
        } else {
          setWithHistory(patched);
          say(`Applied ${String(patch.length)} change(s).`);
        }
      } else if (reply.ok === true && reply.spec !== undefined && reply.spec !== null) {
        setWithHistory(reply.spec);
        say('Updated the simulation.');
      } else {
        say(errorOf(reply) ?? "Couldn't apply that edit.");
      }
      return true;
    },
    [say, setWithHistory],
  );

  const fix = useCallback(
    async (error: string | null) => {
      if (inFlight.current.fix) return;
      inFlight.current.fix = true;
      setFixing(true);
      const call = await postSim('/api/sim/fix', {
        spec: historyRef.current.spec,
        error: error ?? '',
      });
      inFlight.current.fix = false;
      setFixing(false);
      if ('failure' in call) {
        say(`Agent unreachable: ${call.failure}`);
        return;
      }
      const { reply } = call;
      if (reply.ok === true && reply.spec !== undefined && reply.spec !== null) {
        apply(reply.spec, 'Repaired the simulation.');
      } else {
        say(errorOf(reply) ?? 'Repair failed — try rephrasing the prompt.');
      }
    },
    [apply, say],
  );

  const saveToLibrary = useCallback(() => {
    const next = saveEntry(libraryRef.current, historyRef.current.spec);
    setLibrary(next);
    say(`Saved "${next[0]?.name ?? ''}" to the library.`);
  }, [say, setLibrary]);

  const removeFromLibrary = useCallback(
    (id: string) => {
      setLibrary(deleteEntry(libraryRef.current, id));
    },
    [setLibrary],
  );

  return {
    spec: history.spec,
    canUndo: history.undo.length > 0,
    canRedo: history.redo.length > 0,
    reset,
    restart,
    chat,
    say,
    errorBar,
    setErrorBar,
    fixError,
    setFixError,
    generating,
    editing,
    fixing,
    library,
    apply,
    undo,
    redo,
    setParameter,
    generate,
    edit,
    fix,
    saveToLibrary,
    removeFromLibrary,
  };
}

export type Studio = ReturnType<typeof useStudio>;
