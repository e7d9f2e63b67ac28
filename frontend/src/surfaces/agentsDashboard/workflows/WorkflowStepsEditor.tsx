import { Loader2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Toast } from '../../../ui/Toast';
import { useToast } from '../../../ui/useToast';
import { newStepId, type ChainStep, type WorkflowGraph } from './model';
import { AddStepButton } from './steps/AddStepButton';
import { CopilotPanel } from './steps/CopilotPanel';
import { StepRow, type StepActions } from './steps/StepRow';
import { StepsHeader } from './steps/StepsHeader';
import { moveStep, newStepData } from './steps/steps-logic';
import { useCopilot } from './steps/useCopilot';
import { useStepsDocument } from './steps/useStepsDocument';
import { useStepsRun } from './steps/useStepsRun';
import { WhenCard } from './steps/WhenCard';

export interface WorkflowStepsEditorProps {
  graphId?: string | undefined;
  /** A workflow the agent composed, not saved yet. */
  draft?: WorkflowGraph | undefined;
  onClose: () => void;
  /** Leaves for the canvas editor on the graph of this id. */
  onOpenCanvas: (graphId: string) => void;
}

/** How long a notice of this editor stays. */
const STEPS_TOAST_MS = 3500;

/**
 * The simple editor of a workflow: a "When" card and numbered steps, a test run that shows
 * each step's status and asks for approvals, and a Copilot that changes it from a sentence.
 */
export function WorkflowStepsEditor({
  graphId,
  draft,
  onClose,
  onOpenCanvas,
}: WorkflowStepsEditorProps) {
  const [toast, show] = useToast(STEPS_TOAST_MS);
  const doc = useStepsDocument({ graphId, draft, onOpenCanvas, show });
  const run = useStepsRun(show);
  const copilot = useCopilot(doc, show);
  const [copilotOpen, setCopilotOpen] = useState(false);
  const { chain, setChain, agents } = doc;

  const { answer } = run;
  const actions = useMemo<StepActions>(
    () => ({
      edit: (index, patch) => {
        setChain((old) => ({
          ...old,
          steps: old.steps.map((step, i) =>
            i === index ? { ...step, data: { ...step.data, ...patch } } : step,
          ),
        }));
      },
      move: (index, delta) => {
        setChain((old) => ({ ...old, steps: moveStep(old.steps, index, delta) }));
      },
      remove: (index) => {
        setChain((old) => ({ ...old, steps: old.steps.filter((_, i) => i !== index) }));
      },
      insert: (at, type) => {
        setChain((old) => {
          const taken = (id: string) => id === old.triggerId || old.steps.some((s) => s.id === id);
          const step: ChainStep = { id: newStepId(taken), type, data: newStepData(type, agents) };
          return { ...old, steps: [...old.steps.slice(0, at), step, ...old.steps.slice(at)] };
        });
      },
      answer,
    }),
    [setChain, agents, answer],
  );

  return (
    <div
      data-testid="workflow-steps-editor"
      data-graph-id={doc.savedId ?? ''}
      data-run-id={run.runId ?? ''}
      className="relative flex h-full w-full flex-col bg-surface-grey"
    >
      <StepsHeader
        name={doc.name}
        onName={doc.setName}
        onClose={onClose}
        onCanvas={() => void doc.toCanvas()}
        copilotOpen={copilotOpen}
        onCopilot={() => {
          setCopilotOpen((open) => !open);
        }}
        running={run.runId !== null}
        onRun={() => void run.start(doc.savedId, doc.name, chain)}
        onStop={run.stop}
        saving={doc.saving}
        onSave={() => void doc.save()}
      />
      <div className="flex min-h-0 flex-1">
        <div className="min-w-0 flex-1 overflow-y-auto">
          {doc.loading ? (
            <div className="flex items-center justify-center gap-2 p-10 text-sm text-grey">
              <Loader2 size={16} className="animate-spin" aria-hidden="true" /> Loading workflow…
            </div>
          ) : (
            <div className="mx-auto flex max-w-[560px] flex-col gap-3 px-4 py-6">
              <WhenCard
                data={chain.triggerData}
                onChange={(triggerData) => {
                  setChain((old) => ({ ...old, triggerData }));
                }}
              />
              <AddStepButton
                hasAgents={agents.length > 0}
                onAdd={(type) => {
                  actions.insert(0, type);
                }}
              />
              {chain.steps.length === 0 && (
                <p className="text-center text-sm text-grey">
                  Add your first step above — hand a task to one of your agents, run a tool, or ask
                  yourself for approval.
                </p>
              )}
              {chain.steps.map((step, index) => (
                <StepRow
                  key={step.id}
                  step={step}
                  index={index}
                  last={index === chain.steps.length - 1}
                  status={run.statuses.get(step.id)}
                  gate={run.gate?.stepId === step.id ? run.gate : null}
                  agents={agents}
                  tools={doc.tools}
                  actions={actions}
                />
              ))}
              <div className="self-center rounded-full bg-black/5 px-3 py-1 text-xs font-semibold text-grey">
                Done
              </div>
            </div>
          )}
        </div>
        {copilotOpen && (
          <CopilotPanel
            instruction={copilot.instruction}
            onInstruction={copilot.setInstruction}
            busy={copilot.busy}
            canUndo={copilot.canUndo}
            onApply={() => void copilot.apply()}
            onUndo={copilot.undo}
          />
        )}
      </div>
      <Toast toast={toast} />
    </div>
  );
}

export default WorkflowStepsEditor;
