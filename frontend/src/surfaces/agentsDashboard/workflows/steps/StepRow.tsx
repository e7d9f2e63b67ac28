import { memo } from 'react';
import type { ChainStep, RunStatus } from '../model';
import { AddStepButton } from './AddStepButton';
import { AgentStepBody, ApprovalStepBody, ConditionStepBody } from './StepBodies';
import { StepCard } from './StepCard';
import type { SpecialisedAgent, Tool } from './steps-logic';
import { ToolStepBody } from './ToolStepBody';
import type { Gate } from './useStepsRun';

/** What a row may do to the chain, by its place; one object for the editor's whole life. */
export interface StepActions {
  edit: (index: number, patch: Record<string, unknown>) => void;
  move: (index: number, delta: -1 | 1) => void;
  remove: (index: number) => void;
  insert: (at: number, type: string) => void;
  answer: (approved: boolean) => void;
}

export interface StepRowProps {
  step: ChainStep;
  index: number;
  last: boolean;
  status: RunStatus | undefined;
  /** The open gate when it belongs to this step. */
  gate: Gate | null;
  agents: readonly SpecialisedAgent[];
  tools: readonly Tool[];
  actions: StepActions;
}

/**
 * One step card and the add-step button after it. Memoised: moving or editing one step of a
 * long chain redraws only the rows whose props changed.
 */
export const StepRow = memo(function StepRow({
  step,
  index,
  last,
  status,
  gate,
  agents,
  tools,
  actions,
}: StepRowProps) {
  const change = (patch: Record<string, unknown>) => {
    actions.edit(index, patch);
  };
  let body = null;
  switch (step.type) {
    case 'agent':
      body = <AgentStepBody data={step.data} agents={agents} onChange={change} />;
      break;
    case 'action':
      body = <ToolStepBody data={step.data} tools={tools} onChange={change} />;
      break;
    case 'human':
      body = (
        <ApprovalStepBody
          data={step.data}
          gate={gate}
          onChange={change}
          onAnswer={actions.answer}
        />
      );
      break;
    case 'if':
      body = <ConditionStepBody data={step.data} onChange={change} />;
      break;
    default:
      break;
  }
  return (
    <>
      <StepCard
        number={index + 1}
        type={step.type}
        stepId={step.id}
        status={status}
        first={index === 0}
        last={last}
        onUp={() => {
          actions.move(index, -1);
        }}
        onDown={() => {
          actions.move(index, 1);
        }}
        onRemove={() => {
          actions.remove(index);
        }}
      >
        {body}
      </StepCard>
      <AddStepButton
        hasAgents={agents.length > 0}
        onAdd={(type) => {
          actions.insert(index + 1, type);
        }}
      />
    </>
  );
});
