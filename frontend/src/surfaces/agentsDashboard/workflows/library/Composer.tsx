import { Sparkles } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Pill } from '../../../../ui/Pill';
import { TextField } from '../../../../ui/TextField';
import type { WorkflowGraph } from '../model';
import { composeWorkflow } from './library-api';
import { COMPOSE_FAILED, COMPOSER_PLACEHOLDER, READY_PROMPTS } from './ready-prompts';

export interface ComposerProps {
  /** The agent drafted `graph` (not saved yet): the page opens it in the steps editor. */
  onDraft: (graph: WorkflowGraph) => void;
  onBrainstorm: () => void;
}

/** The box in which the user describes a workflow for the agent to draft, with ready prompts. */
export function Composer({ onDraft, onBrainstorm }: ComposerProps) {
  const [text, setText] = useState('');
  const [drafting, setDrafting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const busy = useRef(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const draft = async () => {
    const prompt = text.trim();
    if (prompt === '' || busy.current) return;
    busy.current = true;
    setDrafting(true);
    setError(null);
    const graph = await composeWorkflow(prompt);
    busy.current = false;
    // An editor opened meanwhile is the user's choice: a late draft does not replace it.
    if (!mounted.current) return;
    setDrafting(false);
    if (graph === null) {
      setError(COMPOSE_FAILED);
      return;
    }
    setText('');
    onDraft(graph);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void draft();
  };

  return (
    <section data-testid="workflow-composer" className="rounded-2xl bg-white/80 p-4 shadow-sm">
      <div className="flex items-start gap-2">
        <TextField
          className="min-w-0 flex-1"
          aria-label="Describe a workflow"
          placeholder={COMPOSER_PLACEHOLDER}
          value={text}
          error={error}
          onChange={(value) => {
            setText(value);
            setError(null);
          }}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          disabled={drafting}
          onClick={() => void draft()}
          className="flex shrink-0 items-center gap-1.5 rounded-sm bg-blue px-4 py-2 text-sm font-semibold text-white disabled:opacity-60"
        >
          <Sparkles size={15} aria-hidden="true" />
          {drafting ? 'Drafting…' : 'Draft it'}
        </button>
      </div>
      <div className="mt-3 flex flex-wrap gap-2">
        {READY_PROMPTS.map((ready) => (
          <Pill
            key={ready.label}
            onClick={() => {
              setText(ready.prompt);
              setError(null);
            }}
          >
            {ready.icon} {ready.label}
          </Pill>
        ))}
        <Pill tone="indigo" onClick={onBrainstorm}>
          🧠 Brainstorm with a crew
        </Pill>
      </div>
    </section>
  );
}
