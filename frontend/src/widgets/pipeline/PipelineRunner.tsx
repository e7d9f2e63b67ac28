import { ArrowDown, Play, RefreshCw, Route } from 'lucide-react';
import { Fragment, useMemo } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { StageRow } from './StageRow';
import { readStages, stageTitle } from './stages';
import { usePipelineRun } from './usePipelineRun';

/** A chain of data stages run in the page, one of which asks the agent to transform data. */
export function PipelineRunner({ node }: RegisteredNodeProps) {
  const stages = useMemo(() => readStages(node.stages), [node.stages]);
  const { states, running, current, run } = usePipelineRun(stages);
  return (
    <div
      data-testid="pipeline"
      data-running={running ? 'true' : 'false'}
      className="flex min-h-[300px] min-w-[280px] flex-col gap-3 rounded-xl border border-black/10 bg-surface-grey p-5 font-nunito-sans"
    >
      <div className="flex items-center gap-2">
        <Route size={16} color="#30D158" aria-hidden="true" />
        <span className="flex-1 text-xs font-semibold tracking-[1.2px] text-black/50 uppercase">
          Pipeline
        </span>
        <button
          type="button"
          disabled={running}
          onClick={run}
          className="inline-flex cursor-pointer items-center gap-1 rounded-full border border-[rgba(48,209,88,0.4)] bg-[rgba(48,209,88,0.15)] px-3 py-1 text-xs font-semibold text-[#30D158] disabled:cursor-default"
        >
          {running ? (
            <>
              <RefreshCw size={12} className="spin" aria-hidden="true" />
              Running...
            </>
          ) : (
            <>
              <Play size={12} aria-hidden="true" />
              Re-run
            </>
          )}
        </button>
      </div>
      {stages.map((spec, index) => (
        <Fragment key={index}>
          {index > 0 && (
            <ArrowDown size={14} className="self-center text-black/30" aria-hidden="true" />
          )}
          <StageRow
            title={stageTitle(spec, index)}
            index={index}
            state={states[index]}
            active={index === current}
          />
        </Fragment>
      ))}
    </div>
  );
}
