import { motion } from 'framer-motion';
import { CircleCheck, Info, LoaderCircle, Settings } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { withTimeLimit } from '../lib/time-limit';
import { checkDependencies, installDependency } from '../platform/devices/system-tools';
import { colors } from '../ui/tokens';
import { isPlainObject } from '../lib/plain-object';

/** The check probes seven tools, each for at most 2 s: past this it counts as rejected. */
export const DEPENDENCY_CHECK_DEADLINE_MS = 20_000;
/** An install answer that takes longer than this ends in the install's error alert. */
export const INSTALL_DEADLINE_MS = 30_000;

const NOTE =
  'To enable seamless Bluetooth and Wi-Fi toggles from the Control Center, veldmark relies on standard Linux utilities.';

type Dependencies = Readonly<Record<string, { installed?: unknown }>>;

/** The dependencies to show, or none when the answer does not ask for the screen. */
function shownDependencies(answer: unknown): Dependencies | null {
  if (!isPlainObject(answer) || answer.success !== true || !isPlainObject(answer.data)) return null;
  if (answer.data.show_onboarding !== true) return null;
  const found = answer.data.dependencies;
  return isPlainObject(found) ? (found as Dependencies) : {};
}

async function installText(key: string): Promise<string> {
  try {
    const answer = await withTimeLimit('the install answer', INSTALL_DEADLINE_MS, () =>
      installDependency({ name: key }),
    );
    return answer.success ? answer.message : `Failed to install ${key}: ${answer.message}`;
  } catch {
    return `Error installing ${key}`;
  }
}

export interface SystemToolCheckProps {
  /** Called once: at once when nothing is missing or the check fails, else by "Continue Anyway". */
  onContinue: () => void;
}

/**
 * Lists the system tools of the health check, the missing ones with an
 * install action, before the wizard's own steps. Draws nothing while it checks.
 */
export function SystemToolCheck({ onContinue }: SystemToolCheckProps) {
  const [dependencies, setDependencies] = useState<Dependencies | null>(null);
  const [installing, setInstalling] = useState<string | null>(null);
  const proceed = useRef(onContinue);
  const mounted = useRef(true);
  useEffect(() => {
    proceed.current = onContinue;
  });

  useEffect(() => {
    mounted.current = true;
    let live = true;
    withTimeLimit('the dependency check', DEPENDENCY_CHECK_DEADLINE_MS, () =>
      checkDependencies({}),
    ).then(
      (answer) => {
        if (!live) return;
        const shown = shownDependencies(answer);
        if (shown) setDependencies(shown);
        else proceed.current();
      },
      (error: unknown) => {
        if (!live) return;
        console.error('Failed to check dependencies:', error);
        proceed.current();
      },
    );
    return () => {
      live = false;
      mounted.current = false;
    };
  }, []);

  const install = async (key: string) => {
    setInstalling(key);
    const text = await installText(key);
    window.alert(text);
    // The first install to end clears the mark; the list is not checked again.
    if (mounted.current) setInstalling(null);
  };

  if (dependencies === null) return null;
  return (
    <motion.div
      data-testid="system-tool-check"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      className="fixed inset-0 z-overlay flex items-center justify-center bg-[rgba(0,0,0,0.4)] font-nunito backdrop-blur-[8px]"
    >
      <motion.div
        data-testid="system-tool-card"
        initial={{ y: 20, scale: 0.95, opacity: 0 }}
        animate={{ y: 0, scale: 1, opacity: 1 }}
        transition={{ delay: 0.1, type: 'spring', stiffness: 300, damping: 25 }}
        // Seven rows are taller than a small window: the card scrolls rather than being cut.
        className="flex max-h-[calc(100vh-32px)] w-[480px] flex-col gap-6 overflow-y-auto rounded-xl bg-white p-8 shadow-[0_20px_40px_rgba(0,0,0,0.2)]"
      >
        <div className="flex items-center gap-4">
          <div className="flex rounded-md bg-surface-grey p-2.5">
            <Settings size={28} color={colors.blue} aria-hidden="true" />
          </div>
          <div>
            <h2 className="text-[22px] text-[#1C1C1E]">System Setup</h2>
            <p className="text-[14px] text-grey">Required Linux Dependencies</p>
          </div>
        </div>
        <div className="flex items-start gap-3 rounded-lg bg-surface-grey p-4">
          <Info size={20} color={colors.orange} aria-hidden="true" className="shrink-0" />
          <p className="text-[14px] leading-normal text-[#3A3A3C]">{NOTE}</p>
        </div>
        <div className="flex flex-col gap-3">
          {Object.entries(dependencies).map(([key, entry]) => {
            const installed = entry.installed === true;
            const busy = installing === key;
            return (
              <div
                key={key}
                data-testid="dependency-row"
                data-key={key}
                className="flex items-center justify-between rounded-lg border border-[#E5E5EA] px-4 py-3"
              >
                <div>
                  <div
                    data-testid="dependency-title"
                    className="text-[16px] text-[#1C1C1E] capitalize"
                  >
                    {key}
                  </div>
                  <div data-testid="dependency-status" className="text-[13px] text-grey">
                    {installed ? 'Installed' : 'Missing dependency'}
                  </div>
                </div>
                {installed ? (
                  <CircleCheck
                    data-testid="dependency-installed"
                    size={24}
                    color={colors.green}
                    aria-label="Installed"
                  />
                ) : (
                  <button
                    type="button"
                    disabled={busy}
                    onClick={() => {
                      void install(key);
                    }}
                    className={`flex items-center gap-1.5 rounded-sm border-none bg-blue px-3.5 py-2 text-[14px] font-semibold text-white ${
                      busy ? 'cursor-default opacity-70' : 'cursor-pointer'
                    }`}
                  >
                    {busy && <LoaderCircle size={16} className="spin" aria-hidden="true" />}
                    {busy ? 'Installing...' : 'Install'}
                  </button>
                )}
              </div>
            );
          })}
        </div>
        <div className="-mt-4 flex justify-end">
          <button
            type="button"
            onClick={() => {
              proceed.current();
            }}
            className="cursor-pointer border-none bg-transparent text-[15px] font-semibold text-blue"
          >
            Continue Anyway
          </button>
        </div>
      </motion.div>
    </motion.div>
  );
}
