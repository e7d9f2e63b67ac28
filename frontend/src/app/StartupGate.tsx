import './startup-gate.css';

export interface StartupGateProps {
  /** 30 s have passed without a healthy agent: offer entering anyway. */
  timeoutReached: boolean;
  onContinueAnyway: () => void;
}

// Each dot starts its bounce a little after the one before it.
const DOT_DELAYS = ['[animation-delay:0ms]', '[animation-delay:150ms]', '[animation-delay:300ms]'];

/** The start screen shown until the agent answers its health check. */
export function StartupGate({ timeoutReached, onContinueAnyway }: StartupGateProps) {
  return (
    <div
      data-testid="startup-gate"
      className="fixed inset-0 z-[2147483647] flex items-center justify-center bg-[#3b5cf5] [font-family:'Varela_Round',Nunito,sans-serif] text-white"
    >
      <div className="devodiz-gate-content flex flex-col items-center">
        <h1 className="m-0 mb-8 text-[60px] font-extrabold tracking-tight md:text-[72px]">
          DevodIZ
        </h1>
        <div className="flex gap-2.5" aria-hidden="true">
          {DOT_DELAYS.map((delay) => (
            <span
              key={delay}
              className={`block h-3 w-3 animate-bounce rounded-full bg-white ${delay}`}
            />
          ))}
        </div>
        {timeoutReached && (
          <div className="devodiz-gate-late mt-10 flex flex-col items-center">
            <p className="m-0 mb-3 text-[14px] opacity-85">
              The AI core is taking longer than usual to start.
            </p>
            <button
              type="button"
              onClick={onContinueAnyway}
              className="cursor-pointer rounded-xl border border-white/50 bg-white/15 px-6 py-2.5 text-[14px] font-bold text-white"
            >
              Enter desktop anyway
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
