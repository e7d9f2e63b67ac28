import { CircleCheck, TriangleAlert } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { SpinningRing } from '../../ui/SpinningRing';
import { actionDetails, confirmAction, pendingAction } from './confirm-action';

type CardState =
  | { name: 'pending' }
  | { name: 'sending' }
  | { name: 'done'; text: string }
  | { name: 'cancelled' };

const STRIP = 'flex w-[360px] items-center gap-2 rounded-md px-4 py-3 text-sm font-semibold';

/**
 * Asks the user's consent before the agent performs an action. Confirm asks
 * the agent to perform it; Cancel only closes the question here, and the agent
 * is told nothing. Nothing is kept: a card shown again asks again.
 */
export function ConfirmationCard({ node }: RegisteredNodeProps) {
  const pending = useMemo(() => pendingAction(node), [node]);
  const [state, setState] = useState<CardState>({ name: 'pending' });
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const confirm = () => {
    setState({ name: 'sending' });
    void confirmAction(pending).then((outcome) => {
      if (!mounted.current) return;
      // A failure says nothing on the card: the buttons coming back is the sign to try again.
      setState(outcome.done ? { name: 'done', text: outcome.text } : { name: 'pending' });
    });
  };

  if (state.name === 'done') {
    return (
      <div
        data-testid="confirmation-card"
        data-state="done"
        className={`${STRIP} bg-[#E8F8EC] text-[#1E7B34]`}
      >
        <CircleCheck size={18} aria-hidden="true" className="shrink-0" />
        <span
          data-testid="confirmation-response"
          className="whitespace-pre-wrap [overflow-wrap:anywhere]"
        >
          {state.text}
        </span>
      </div>
    );
  }
  if (state.name === 'cancelled') {
    return (
      <div
        data-testid="confirmation-card"
        data-state="cancelled"
        className={`${STRIP} bg-surface-grey text-grey`}
      >
        Action cancelled
      </div>
    );
  }

  const details = actionDetails(pending);
  return (
    <div
      data-testid="confirmation-card"
      data-state={state.name}
      className="flex w-[360px] flex-col gap-3 rounded-lg border-2 border-red bg-white p-4"
    >
      <div className="flex items-center gap-2 text-red">
        <TriangleAlert size={20} aria-hidden="true" className="shrink-0" />
        <span className="text-base font-bold">Confirmation Required</span>
      </div>
      <p
        data-testid="confirmation-message"
        className="m-0 text-sm whitespace-pre-wrap text-ink [overflow-wrap:anywhere]"
      >
        {pending.message}
      </p>
      {details.length > 0 && (
        // What Confirm will really do, so the consent is not only to the message's words.
        <dl
          data-testid="confirmation-details"
          className="m-0 grid max-h-32 grid-cols-[auto_1fr] gap-x-2 overflow-auto rounded-sm bg-surface-grey px-2 py-1 font-mono text-xs text-ink"
        >
          {details.map((detail) => (
            <div key={detail.label} className="contents">
              <dt className="text-grey">{detail.label}</dt>
              <dd className="m-0 [overflow-wrap:anywhere]">{detail.text}</dd>
            </div>
          ))}
        </dl>
      )}
      {state.name === 'sending' ? (
        <div className="flex h-9 items-center justify-end">
          <SpinningRing size={22} color="#FF3B30" />
        </div>
      ) : (
        <div className="flex justify-end gap-2">
          <button
            type="button"
            className="h-9 cursor-pointer rounded-sm border border-[#D1D1D6] bg-white px-4 text-sm text-ink"
            onClick={() => {
              setState({ name: 'cancelled' });
            }}
          >
            Cancel
          </button>
          <button
            type="button"
            className="h-9 cursor-pointer rounded-sm border-none bg-red px-4 text-sm font-semibold text-white"
            onClick={confirm}
          >
            Confirm
          </button>
        </div>
      )}
    </div>
  );
}
