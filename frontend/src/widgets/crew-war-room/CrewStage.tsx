import { Plus } from 'lucide-react';
import type { CrewMember } from './crew-model';
import { MemberCard } from './MemberCard';

export interface CrewStageProps {
  goal: string;
  crew: readonly CrewMember[];
  onCrew: (crew: CrewMember[]) => void;
  onAdd: () => void;
  starting: boolean;
  onStart: () => void;
}

/** The second stage: the proposed crew, to edit before the session starts. */
export function CrewStage({ goal, crew, onCrew, onAdd, starting, onStart }: CrewStageProps) {
  return (
    <div className="flex flex-col gap-4 py-4">
      <div>
        <div className="text-[11px] font-bold tracking-wider text-grey">GOAL</div>
        <div
          data-testid="crew-goal-text"
          className="text-sm whitespace-pre-wrap text-ink [overflow-wrap:anywhere]"
        >
          {goal}
        </div>
      </div>
      <div className="flex items-center justify-between">
        <span data-testid="crew-size" className="text-sm font-bold text-ink">
          {`Proposed crew (${crew.length})`}
        </span>
        <button
          type="button"
          onClick={onAdd}
          className="flex h-8 cursor-pointer items-center gap-1 rounded-sm border border-[#D1D1D6] bg-white px-3 text-xs text-ink"
        >
          <Plus size={14} aria-hidden="true" />
          Add expert
        </button>
      </div>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(240px,1fr))] gap-3">
        {crew.map((member, index) => (
          // Members are edited in place, and removed or added only at the user's hand.
          <MemberCard
            key={index}
            member={member}
            onChange={(changed) => {
              onCrew(crew.map((m, i) => (i === index ? changed : m)));
            }}
            onRemove={() => {
              onCrew(crew.filter((_m, i) => i !== index));
            }}
          />
        ))}
      </div>
      <button
        type="button"
        disabled={crew.length === 0 || starting}
        onClick={onStart}
        className="h-10 cursor-pointer self-end rounded-md border-none bg-indigo px-5 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-40"
      >
        Start war room
      </button>
    </div>
  );
}
