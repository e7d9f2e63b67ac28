import { useEffect, useRef, useState } from 'react';
import { BriefStage } from './BriefStage';
import { assembleCrew, runCrew, stopCrew } from './crew-api';
import { newExpert, type CrewMember } from './crew-model';
import { CrewStage } from './CrewStage';
import { SessionStage } from './SessionStage';
import { useCrewSession } from './useCrewSession';
import { WarRoomHeader } from './WarRoomHeader';

export interface CrewWarRoomProps {
  /** Given where the view can be closed (the workflow library); a generated spec gives none. */
  onClose?: (() => void) | undefined;
}

type Stage = 'brief' | 'crew' | 'session';

/**
 * A goal handed to a crew of experts that the agent runs: the agent proposes
 * the crew, the user edits it and starts a session, and the view shows what the
 * session's events say until the deliverable arrives.
 */
export function CrewWarRoom({ onClose }: CrewWarRoomProps) {
  const [stage, setStage] = useState<Stage>('brief');
  const [goal, setGoal] = useState('');
  const [crew, setCrew] = useState<CrewMember[]>([]);
  const [assembling, setAssembling] = useState(false);
  const [starting, setStarting] = useState(false);
  const session = useCrewSession();
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const assemble = () => {
    setAssembling(true);
    void assembleCrew(goal.trim()).then((proposed) => {
      if (!mounted.current) return;
      setAssembling(false);
      setCrew(proposed);
      setStage('crew');
    });
  };

  const start = () => {
    session.reset();
    setStarting(true);
    void runCrew(goal.trim(), crew).then((sessionId) => {
      if (!mounted.current) return;
      setStarting(false);
      if (sessionId === undefined) return;
      session.setSessionId(sessionId);
      setStage('session');
    });
  };

  const { sessionId, view } = session;
  const back =
    stage === 'brief'
      ? undefined
      : () => {
          setStage(stage === 'session' ? 'crew' : 'brief');
        };
  const stop =
    stage === 'session' && !view.ended
      ? () => {
          if (sessionId !== null) void stopCrew(sessionId);
        }
      : undefined;

  return (
    <div
      data-testid="crew-war-room"
      data-stage={stage}
      className="flex h-[520px] min-h-[460px] w-[820px] min-w-[640px] flex-col overflow-hidden rounded-xl bg-white text-ink"
    >
      <WarRoomHeader
        onBack={back}
        phase={stage === 'session' ? view.phase : null}
        onStop={stop}
        onClose={onClose}
      />
      {stage === 'session' ? (
        <SessionStage crew={crew} view={view} />
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto px-6">
          {stage === 'brief' ? (
            <BriefStage
              goal={goal}
              onGoal={setGoal}
              assembling={assembling}
              onAssemble={assemble}
            />
          ) : (
            <CrewStage
              goal={goal}
              crew={crew}
              onCrew={setCrew}
              onAdd={() => {
                setCrew((current) => [...current, newExpert(current)]);
              }}
              starting={starting}
              onStart={start}
            />
          )}
        </div>
      )}
    </div>
  );
}

/** The room as a generated-interface component: a spec carries no close action. */
export function CrewWarRoomNode() {
  return <CrewWarRoom />;
}
