import { motion } from 'framer-motion';
import { CircleCheck, Info, LoaderCircle, Settings } from 'lucide-react';
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { withTimeLimit } from '../lib/time-limit';
import { checkDependencies, installDependency } from '../platform/devices/system-tools';
import { colors, fonts, layers } from '../ui/tokens';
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

const rowStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'space-between',
  padding: '12px 16px',
  border: '1px solid #E5E5EA',
  borderRadius: 16,
};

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
      style={{
        position: 'fixed',
        inset: 0,
        zIndex: layers.overlay,
        background: 'rgba(0,0,0,0.4)',
        backdropFilter: 'blur(8px)',
        WebkitBackdropFilter: 'blur(8px)',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        fontFamily: fonts.nunito,
      }}
    >
      <motion.div
        data-testid="system-tool-card"
        initial={{ y: 20, scale: 0.95, opacity: 0 }}
        animate={{ y: 0, scale: 1, opacity: 1 }}
        transition={{ delay: 0.1, type: 'spring', stiffness: 300, damping: 25 }}
        style={{
          width: 480,
          padding: 32,
          borderRadius: 24,
          background: '#FFFFFF',
          boxShadow: '0 20px 40px rgba(0,0,0,0.2)',
          display: 'flex',
          flexDirection: 'column',
          gap: 24,
          boxSizing: 'border-box',
          // Seven rows are taller than a small window: the card scrolls rather than being cut.
          maxHeight: 'calc(100vh - 32px)',
          overflowY: 'auto',
        }}
      >
        <div style={{ display: 'flex', alignItems: 'center', gap: 16 }}>
          <div
            style={{
              background: colors.surface,
              borderRadius: 12,
              padding: 10,
              display: 'flex',
            }}
          >
            <Settings size={28} color={colors.blue} aria-hidden="true" />
          </div>
          <div>
            <h2 style={{ margin: 0, fontSize: 22, color: '#1C1C1E' }}>System Setup</h2>
            <p style={{ margin: 0, fontSize: 14, color: colors.grey }}>
              Required Linux Dependencies
            </p>
          </div>
        </div>
        <div
          style={{
            display: 'flex',
            gap: 12,
            alignItems: 'flex-start',
            background: colors.surface,
            borderRadius: 16,
            padding: 16,
          }}
        >
          <Info size={20} color={colors.orange} aria-hidden="true" style={{ flexShrink: 0 }} />
          <p style={{ margin: 0, fontSize: 14, color: '#3A3A3C', lineHeight: 1.5 }}>{NOTE}</p>
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
          {Object.entries(dependencies).map(([key, entry]) => {
            const installed = entry.installed === true;
            const busy = installing === key;
            return (
              <div key={key} data-testid="dependency-row" data-key={key} style={rowStyle}>
                <div>
                  <div
                    data-testid="dependency-title"
                    style={{ fontSize: 16, color: '#1C1C1E', textTransform: 'capitalize' }}
                  >
                    {key}
                  </div>
                  <div data-testid="dependency-status" style={{ fontSize: 13, color: colors.grey }}>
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
                    style={{
                      display: 'flex',
                      alignItems: 'center',
                      gap: 6,
                      border: 'none',
                      borderRadius: 8,
                      padding: '8px 14px',
                      background: colors.blue,
                      color: '#FFFFFF',
                      fontSize: 14,
                      fontWeight: 600,
                      fontFamily: 'inherit',
                      cursor: busy ? 'default' : 'pointer',
                      opacity: busy ? 0.7 : 1,
                    }}
                  >
                    {busy && <LoaderCircle size={16} className="spin" aria-hidden="true" />}
                    {busy ? 'Installing...' : 'Install'}
                  </button>
                )}
              </div>
            );
          })}
        </div>
        <div style={{ display: 'flex', justifyContent: 'flex-end', marginTop: -16 }}>
          <button
            type="button"
            onClick={() => {
              proceed.current();
            }}
            style={{
              border: 'none',
              background: 'transparent',
              color: colors.blue,
              fontSize: 15,
              fontWeight: 600,
              fontFamily: 'inherit',
              cursor: 'pointer',
            }}
          >
            Continue Anyway
          </button>
        </div>
      </motion.div>
    </motion.div>
  );
}
