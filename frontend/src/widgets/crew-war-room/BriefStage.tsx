import { TextField } from '../../ui/TextField';

export interface BriefStageProps {
  goal: string;
  onGoal: (goal: string) => void;
  assembling: boolean;
  onAssemble: () => void;
}

/** The first stage: the goal, and the request for a crew to tackle it. */
export function BriefStage({ goal, onGoal, assembling, onAssemble }: BriefStageProps) {
  return (
    <div className="mx-auto flex w-full max-w-[560px] flex-col gap-3 py-10">
      <h2 className="m-0 text-xl font-bold text-ink">What should the crew tackle?</h2>
      <p className="m-0 text-sm text-grey">
        Describe a goal; we&apos;ll assemble experts to brainstorm, execute and validate it.
      </p>
      <TextField
        data-testid="crew-goal"
        aria-label="The crew's goal"
        value={goal}
        placeholder="e.g. Plan a go-to-market launch for our new API product"
        onChange={onGoal}
      />
      <button
        type="button"
        disabled={goal.trim() === '' || assembling}
        onClick={onAssemble}
        className="h-10 cursor-pointer self-end rounded-md border-none bg-indigo px-5 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-40"
      >
        {assembling ? 'Assembling crew…' : 'Assemble crew'}
      </button>
    </div>
  );
}
