import { useCallback, useEffect, useRef, useState } from 'react';
import { executeTool as callAgentTool } from '../../platform/execute-tool';
import { closeSecondScreen, openSecondScreen } from '../../platform/host-commands';
import { Dialog } from '../../ui/Dialog';
import { Toast } from '../../ui/Toast';
import { usePoll } from '../../ui/usePoll';
import { useToast } from '../../ui/useToast';
import {
  LAYOUT_CHOICES,
  outputNames,
  reckon,
  rememberChoice,
  rememberedChoice,
  wordingOf,
  type LayoutChoice,
} from './layout-choices';

/** One LIST_OUTPUTS round every 5 s while the desktop is shown. */
const POLL_MS = 5000;
/**
 * A round's answer is dropped after this long: longer than a forward's ten
 * retries half a second apart, so only a hung agent reaches it.
 */
const POLL_DEADLINE_MS = 15_000;
const NOTICE_MS = 4000;

const ignore = () => undefined;

/**
 * Notices a newly connected output and asks how to use it (or applies the
 * choice remembered for it); when an output leaves, closes the second screen
 * and switches the main output back on.
 */
export function DisplayLayoutPrompt() {
  const known = useRef<string[] | null>(null);
  const main = useRef('');
  const [pending, setPending] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [notice, showNotice] = useToast(NOTICE_MS);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const carryOut = useCallback(
    async (output: string, choice: LayoutChoice, fromDialog: boolean) => {
      setBusy(true);
      const relativeTo = main.current;
      let succeeded: boolean;
      if (choice === 'external-only') {
        await callAgentTool('SET_LAYOUT', {
          output,
          position: 'mirror',
          relative_to: relativeTo,
        });
        const toggle = await callAgentTool('TOGGLE_OUTPUT', { output: relativeTo, state: 'off' });
        succeeded = toggle?.success === true;
      } else {
        const reply = await callAgentTool('SET_LAYOUT', {
          output,
          position: choice,
          relative_to: relativeTo,
        });
        succeeded = reply?.success === true;
      }
      if (!live.current) return;
      setBusy(false);
      setPending(null);
      if (!succeeded) {
        showNotice(`Failed to configure ${output}`, true);
        return;
      }
      if (fromDialog) rememberChoice(output, choice);
      if (choice === 'right-of' || choice === 'left-of') {
        openSecondScreen().catch((error: unknown) => {
          console.error('[display] second screen failed:', error);
        });
      } else {
        closeSecondScreen().catch(ignore);
      }
      showNotice(`${output}: ${wordingOf(choice)}`);
    },
    [showNotice],
  );

  const poll = useCallback(
    async (signal: AbortSignal) => {
      const reply = await callAgentTool('LIST_OUTPUTS');
      if (signal.aborted || !live.current) return;
      const names = outputNames(reply);
      if (!names) return;
      const step = reckon(known.current, main.current, names);
      if (!step) return;
      const first = known.current === null;
      known.current = step.known;
      main.current = step.main;
      if (first) return;
      if (step.removed) {
        closeSecondScreen().catch(ignore);
        void callAgentTool('TOGGLE_OUTPUT', { output: step.main, state: 'on' });
      }
      if (step.added === undefined) return;
      const remembered = rememberedChoice(step.added);
      if (remembered) void carryOut(step.added, remembered, false);
      else setPending(step.added);
    },
    [carryOut],
  );

  usePoll({
    what: 'display outputs',
    intervalMs: POLL_MS,
    deadlineMs: POLL_DEADLINE_MS,
    whileRunning: 'overlap',
    immediate: true,
    run: poll,
  });

  return (
    <>
      <Dialog
        open={pending !== null}
        onClose={() => {
          if (!busy) setPending(null);
        }}
        closeOnEscape={false}
        closeOnBackdrop={false}
        label="Display connected"
        className="w-[420px] rounded-lg bg-white p-6 shadow-xl"
      >
        <h2 className="m-0 text-lg font-bold text-black/87">Display connected</h2>
        <p className="mt-2 mb-4 text-sm text-black/60">{pending} — how do you want to use it?</p>
        <div className="flex flex-col gap-2">
          {LAYOUT_CHOICES.map(({ choice, label }) => (
            <button
              key={choice}
              type="button"
              disabled={busy}
              className={`w-full cursor-pointer rounded-md px-4 py-2.5 text-sm disabled:cursor-default ${
                busy ? 'opacity-50' : ''
              } ${
                choice === 'right-of'
                  ? 'border-none bg-[#2196F3] font-bold text-white'
                  : 'border border-black/15 bg-white text-black/87'
              }`}
              onClick={() => {
                if (pending !== null) void carryOut(pending, choice, true);
              }}
            >
              {label}
            </button>
          ))}
          <button
            type="button"
            disabled={busy}
            className="w-full cursor-pointer border-none bg-transparent px-4 py-2 text-sm text-black/54 disabled:cursor-default"
            onClick={() => {
              setPending(null);
            }}
          >
            {busy ? 'Applying…' : 'Not now'}
          </button>
        </div>
      </Dialog>
      {notice && (
        <div data-testid="display-notice" className="fixed inset-x-0 bottom-[72px] z-[61]">
          <Toast toast={notice} />
        </div>
      )}
    </>
  );
}
