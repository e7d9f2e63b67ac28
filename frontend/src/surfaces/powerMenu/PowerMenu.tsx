import { useState } from 'react';
import { Dialog } from '../../ui/Dialog';
import type { SurfaceProps } from '../surface-contract';
import { runSessionAction, SESSION_ACTIONS, type SessionAction } from './session-actions';

/** The "Session Control" overlay: lock, log out, reboot, shut down. */
export default function PowerMenu({ onClose }: SurfaceProps<'powerMenu'>) {
  const [busy, setBusy] = useState(false);
  const [confirming, setConfirming] = useState<SessionAction | null>(null);

  const run = (action: SessionAction) => {
    setBusy(true);
    runSessionAction(action)
      .then(
        (done) => {
          if (done) onClose();
        },
        (error: unknown) => {
          console.error('Power command failed:', error);
        },
      )
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <div data-testid="power-menu" className="absolute inset-0">
      <div
        data-testid="power-menu-backdrop"
        className="absolute inset-0 bg-black/10 backdrop-blur-[25px]"
        onClick={onClose}
      />
      <div className="absolute inset-0 flex items-center justify-center pointer-events-none">
        <div
          role="dialog"
          aria-label="Session Control"
          className="pointer-events-auto flex w-[340px] flex-col items-center rounded-[24px] border border-white/60 bg-white/75 p-8 font-[Outfit,sans-serif] shadow-[0_0_30px_5px_rgba(0,0,0,0.1)] backdrop-blur-[20px]"
        >
          <h2 className="m-0 text-[22px] font-bold text-black/87">Session Control</h2>
          <div className="h-10" />
          {busy ? (
            <p className="m-0 font-sans text-[#448AFF]">Working…</p>
          ) : (
            <div className="flex flex-wrap justify-center gap-8">
              {SESSION_ACTIONS.map((action) => (
                <button
                  key={action.tool}
                  type="button"
                  className="flex cursor-pointer flex-col items-center gap-3 border-none bg-transparent p-0"
                  onClick={() => {
                    if (action.tool === 'SYSTEM_LOCK') run(action);
                    else setConfirming(action);
                  }}
                >
                  <span className="flex h-[72px] w-[72px] items-center justify-center rounded-full border-2 border-white bg-white shadow-[0_4px_15px_2px_rgba(0,0,0,0.08)]">
                    <action.icon size={32} color={action.colour} aria-hidden="true" />
                  </span>
                  <span className="text-sm font-medium text-black/87">{action.label}</span>
                </button>
              ))}
            </div>
          )}
          <div className="h-8" />
          <button
            type="button"
            className="cursor-pointer border-none bg-transparent px-6 py-3 text-base font-medium text-black/54"
            onClick={onClose}
          >
            Cancel
          </button>
        </div>
      </div>
      <Dialog
        open={confirming !== null}
        onClose={() => {
          setConfirming(null);
        }}
        closeOnEscape={false}
        label="Are you sure?"
        className="flex w-[300px] flex-col items-center rounded-[20px] border border-white/65 bg-white/90 p-7 shadow-[0_0_25px_3px_rgba(0,0,0,0.15)] backdrop-blur-[20px]"
      >
        <h3 className="m-0 font-[Outfit,sans-serif] text-lg font-bold text-black/87">
          Are you sure?
        </h3>
        <p className="mt-3 mb-6 text-center font-[Outfit,sans-serif] text-sm text-black/54">
          This will {confirming?.verb} your system.
        </p>
        <div className="flex gap-6">
          <button
            type="button"
            className="cursor-pointer border-none bg-transparent px-5 py-2.5 text-black/54"
            onClick={() => {
              setConfirming(null);
            }}
          >
            Cancel
          </button>
          <button
            type="button"
            className="cursor-pointer rounded-md border-none bg-[#FF5252] px-5 py-2.5 font-semibold text-white"
            onClick={() => {
              if (!confirming) return;
              setConfirming(null);
              run(confirming);
            }}
          >
            {confirming?.verb}
          </button>
        </div>
      </Dialog>
    </div>
  );
}
