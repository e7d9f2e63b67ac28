import { useState } from 'react';
import { draftAgent } from './agents-requests';

export interface DraftBoxProps {
  /** A draft is asked for: the editor clears its error. */
  onStart: () => void;
  /** The agent's `draft` member as it came (of any type). */
  onDrafted: (draft: unknown) => void;
  onError: (message: string) => void;
}

export const EMPTY_DESCRIPTION_ERROR =
  'Describe what you want the agent to do first — one or two sentences is enough.';

/** The AI draft: a description the agent's model turns into the fields below. */
export function DraftBox({ onStart, onDrafted, onError }: DraftBoxProps) {
  const [description, setDescription] = useState('');
  const [drafting, setDrafting] = useState(false);

  const draft = async () => {
    const wanted = description.trim();
    if (wanted === '') {
      onError(EMPTY_DESCRIPTION_ERROR);
      return;
    }
    setDrafting(true);
    onStart();
    try {
      const reply = await draftAgent(wanted);
      if (!reply.ok) {
        const detail = reply.body.detail;
        onError(
          typeof detail === 'string' && detail !== ''
            ? detail
            : "The AI couldn't draft the agent. Try rephrasing.",
        );
      } else {
        onDrafted(reply.body.draft);
      }
    } catch (error) {
      console.error('Error drafting the agent:', error);
      onError("Couldn't reach the assistant. Is the agent running?");
    } finally {
      setDrafting(false);
    }
  };

  return (
    <div className="flex flex-col gap-2 rounded-sm border border-indigo/20 bg-indigo/5 p-3">
      <p className="m-0 text-sm font-semibold text-ink">
        ✨ Or just describe it — AI fills in the rest
      </p>
      <div className="flex gap-2">
        <input
          aria-label="Describe the agent"
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !drafting) {
              event.preventDefault();
              void draft();
            }
          }}
          placeholder='e.g. "Every morning, summarize my unread email"'
          className="flex-1 rounded-sm border border-black/15 bg-white px-3 py-2 text-sm outline-none focus:border-blue"
        />
        <button
          type="button"
          disabled={drafting}
          onClick={() => void draft()}
          className="cursor-pointer rounded-sm border-none bg-indigo px-4 py-2 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-60"
        >
          {drafting ? 'Drafting...' : 'Draft it'}
        </button>
      </div>
      <p className="m-0 text-xs text-ink/60">
        Fills the name, instructions, tools and schedule below. You can change anything before
        creating.
      </p>
    </div>
  );
}
