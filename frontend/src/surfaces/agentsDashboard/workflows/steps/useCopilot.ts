import { useCallback, useRef, useState } from 'react';
import { fromStepChain, toStepChain, type StepChain } from '../model';
import { editWithCopilot } from './steps-api';
import { pushUndo, type UndoEntry } from './steps-logic';

type Show = (text: string, error?: boolean) => void;

interface Document {
  name: string;
  chain: StepChain;
  savedId: string | null;
  replace: (name: string, chain: StepChain) => void;
}

/** The Copilot's instruction, its busy flag, Apply and Undo over a stack of earlier states. */
export function useCopilot(doc: Document, show: Show) {
  const [instruction, setInstruction] = useState('');
  const [busy, setBusy] = useState(false);
  const [undo, setUndo] = useState<UndoEntry[]>([]);
  const inFlight = useRef(false);
  const { name, chain, savedId, replace } = doc;

  const apply = useCallback(async () => {
    const text = instruction.trim();
    if (text === '' || inFlight.current) return;
    inFlight.current = true;
    setBusy(true);
    try {
      const graph = await editWithCopilot(fromStepChain(savedId ?? '', name, chain), text);
      if (!graph) throw new Error('no graph');
      const changed = toStepChain(graph);
      if (!changed) {
        show('That change needs the canvas view — open it to see the result.', true);
        return;
      }
      setUndo((stack) => pushUndo(stack, { name, chain }));
      replace(graph.name || name, changed);
      setInstruction('');
      show('Change applied ✓');
    } catch {
      show("Couldn't apply that change — try rephrasing.", true);
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
  }, [instruction, savedId, name, chain, replace, show]);

  const back = useCallback(() => {
    const last = undo.at(-1);
    if (!last) return;
    setUndo(undo.slice(0, -1));
    replace(last.name, last.chain);
  }, [undo, replace]);

  return { instruction, setInstruction, busy, canUndo: undo.length > 0, apply, undo: back };
}
