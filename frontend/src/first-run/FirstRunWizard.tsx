import { AnimatePresence, motion, useIsPresent } from 'framer-motion';
import {
  ArrowRight,
  Brain,
  Hash,
  Mail,
  MessageCircle,
  PartyPopper,
  Send,
  User,
} from 'lucide-react';
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { BlurLayer } from '../ui/BlurLayer';
import { fonts, layers } from '../ui/tokens';
import {
  back,
  buildSettings,
  canMoveOn,
  choose,
  moveOn,
  skip,
  type WizardPosition,
  type WizardValues,
} from './settings';
import { CLOSING_STEP, DOT_COUNT, NAME_KEY, STEPS, type StepField } from './steps';
import { SystemToolCheck } from './SystemToolCheck';

/** How long saving may wait for the agent before it counts as failed (the values stay). */
export const SAVE_DEADLINE_MS = 15_000;

const ACCENT = '#3b82f6';
const STEP_ICONS: readonly ReactNode[] = [
  <User key="name" size={24} />,
  <Brain key="llm" size={24} />,
  <Mail key="email" size={24} />,
  <Send key="telegram" size={24} />,
  <Hash key="slack" size={24} />,
  <MessageCircle key="discord" size={24} />,
  <PartyPopper key="done" size={24} />,
];

/** POST /api/settings; resolves with the failure's text, or null once saved. */
async function saveSettings(values: WizardValues): Promise<string | null> {
  try {
    const response = await withTimeLimit('saving the settings', SAVE_DEADLINE_MS, (signal) =>
      apiFetch(`${baseUrl}/api/settings`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ settings: buildSettings(values) }),
        signal,
      }),
    );
    return response.ok ? null : `HTTP ${String(response.status)}`;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
}

const labelStyle: CSSProperties = {
  display: 'block',
  fontSize: 11,
  fontWeight: 700,
  letterSpacing: 0.6,
  textTransform: 'uppercase',
  color: '#6b7280',
  marginBottom: 6,
};
const inputStyle: CSSProperties = {
  width: '100%',
  boxSizing: 'border-box',
  padding: '10px 12px',
  borderRadius: 10,
  border: '1px solid rgba(0,0,0,0.12)',
  background: 'rgba(255,255,255,0.8)',
  fontSize: 14,
  fontFamily: 'inherit',
  outline: 'none',
};
const buttonBase: CSSProperties = {
  border: 'none',
  borderRadius: 10,
  padding: '10px 18px',
  fontSize: 14,
  fontWeight: 600,
  fontFamily: 'inherit',
  cursor: 'pointer',
};

function ProgressDots({ step }: { step: number }) {
  return (
    <div data-testid="wizard-dots" style={{ display: 'flex', gap: 8, marginBottom: 24 }}>
      {Array.from({ length: DOT_COUNT }, (_, i) => (
        <span
          key={i}
          data-testid="wizard-dot"
          data-current={i === step ? 'true' : undefined}
          style={{
            height: 6,
            width: i === step ? 22 : 8,
            borderRadius: 3,
            background: i <= step ? ACCENT : 'rgba(0,0,0,0.1)',
            transition: 'width 0.22s, background 0.22s',
          }}
        />
      ))}
    </div>
  );
}

/** One page of the card; a page on its way out is inert, so only the new one takes input. */
function Page({ step, children }: { step: number; children: ReactNode }) {
  const present = useIsPresent();
  return (
    <motion.div
      data-testid="wizard-step"
      data-step={step}
      data-leaving={present ? undefined : 'true'}
      inert={!present}
      aria-hidden={present ? undefined : true}
      initial={{ x: 24, opacity: 0 }}
      animate={{ x: 0, opacity: 1 }}
      exit={{ x: -24, opacity: 0 }}
      transition={{ duration: 0.22 }}
    >
      <div
        style={{
          width: 48,
          height: 48,
          borderRadius: 14,
          background: 'rgba(59,130,246,0.12)',
          color: ACCENT,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          marginBottom: 16,
        }}
      >
        {STEP_ICONS[step]}
      </div>
      {children}
    </motion.div>
  );
}

interface FieldProps {
  field: StepField;
  values: WizardValues;
  first: boolean;
  onValues: (next: WizardValues) => void;
  onEnter: () => void;
}

function Field({ field, values, first, onValues, onEnter }: FieldProps) {
  const id = `wizard-field-${field.key}`;
  // Focused once when its step opens: a focus on every render would pull each typed key
  // back into the step's first field.
  const focus = useRef<HTMLInputElement & HTMLSelectElement>(null);
  useEffect(() => {
    if (first) focus.current?.focus();
  }, [first]);
  return (
    <div style={{ marginBottom: 14 }}>
      <label htmlFor={id} style={labelStyle}>
        {field.label}
      </label>
      {field.options ? (
        <select
          id={id}
          ref={focus}
          value={values[field.key] ?? field.options[0]?.value}
          onChange={(event) => {
            onValues(choose(values, field, event.target.value));
          }}
          style={inputStyle}
        >
          {field.options.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      ) : (
        <input
          id={id}
          ref={focus}
          name={field.key}
          // Secrets are typed blind, and never offered to or taken from a password store.
          type={field.secret ? 'password' : 'text'}
          autoComplete={field.secret ? 'new-password' : 'off'}
          spellCheck={false}
          placeholder={field.placeholder}
          value={values[field.key] ?? ''}
          onChange={(event) => {
            onValues({ ...values, [field.key]: event.target.value });
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') onEnter();
          }}
          style={inputStyle}
        />
      )}
    </div>
  );
}

export interface FirstRunWizardProps {
  /** Called once the settings are saved. */
  onDone: () => void;
}

/**
 * The first-run setup: the system-tool check, six short steps and a closing
 * page whose button saves every answer with the completion mark in one request.
 */
export function FirstRunWizard({ onDone }: FirstRunWizardProps) {
  const [phase, setPhase] = useState<'tools' | 'steps'>('tools');
  const [position, setPosition] = useState<WizardPosition>({ step: 0, values: {} });
  const { step, values } = position;
  const setValues = (next: WizardValues) => {
    setPosition({ step, values: next });
  };
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  if (phase === 'tools') {
    return (
      <SystemToolCheck
        onContinue={() => {
          setPhase('steps');
        }}
      />
    );
  }

  const page = STEPS[step];
  const allowed = canMoveOn(step, values);

  const finish = async () => {
    setSaving(true);
    setError('');
    const failure = await saveSettings(values);
    if (!mounted.current) return;
    setSaving(false);
    if (failure === null) onDone();
    else setError(`Couldn't save settings: ${failure}`);
  };
  const onContinue = () => {
    if (step === CLOSING_STEP) {
      if (!saving) void finish();
      return;
    }
    setPosition(moveOn(position));
  };

  const name = (values[NAME_KEY] ?? '').trim();
  return (
    <BlurLayer blur={20} background="rgba(255, 255, 255, 0.4)" zIndex={layers.wizard}>
      <div
        data-testid="first-run-wizard"
        style={{
          position: 'absolute',
          inset: 0,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          fontFamily: fonts.inter,
        }}
      >
        <motion.div
          data-testid="wizard-card"
          initial={{ scale: 0.96, y: 12, opacity: 0 }}
          animate={{ scale: 1, y: 0, opacity: 1 }}
          transition={{ duration: 0.35, ease: [0.22, 1, 0.36, 1] }}
          style={{
            position: 'relative',
            width: 520,
            boxSizing: 'border-box',
            padding: 32,
            borderRadius: 28,
            background: 'rgba(255,255,255,0.85)',
            boxShadow: '0 24px 60px rgba(0,0,0,0.15)',
            color: '#111827',
            overflow: 'hidden',
          }}
        >
          <ProgressDots step={step} />
          <AnimatePresence mode="popLayout" initial={false}>
            <Page key={step} step={step}>
              {page ? (
                <>
                  <h2 style={{ margin: '0 0 6px', fontSize: 24, fontWeight: 700 }}>{page.title}</h2>
                  <p style={{ margin: '0 0 20px', fontSize: 14, color: '#4b5563' }}>
                    {page.subtitle}
                  </p>
                  {page.fields.map((field, i) => (
                    <Field
                      key={field.key}
                      field={field}
                      values={values}
                      first={i === 0}
                      onValues={setValues}
                      onEnter={onContinue}
                    />
                  ))}
                  {page.hint && (
                    <p
                      data-testid="wizard-hint"
                      style={{ margin: '4px 0 0', fontSize: 12, color: '#9ca3af' }}
                    >
                      {page.hint}
                    </p>
                  )}
                </>
              ) : (
                <>
                  <h2 style={{ margin: '0 0 6px', fontSize: 24, fontWeight: 700 }}>
                    {name ? `You're all set, ${name}.` : "You're all set."}
                  </h2>
                  <p style={{ margin: 0, fontSize: 14, color: '#4b5563', lineHeight: 1.5 }}>
                    Type <code>catchup</code> in the desktop bar anytime to see your Telepath cards.
                    Everything you skipped can be added later in <strong>System Settings</strong>.
                  </p>
                </>
              )}
            </Page>
          </AnimatePresence>
          {error && (
            <p
              data-testid="wizard-error"
              style={{ margin: '12px 0 0', fontSize: 12, color: '#dc2626' }}
            >
              {error}
            </p>
          )}
          <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginTop: 24 }}>
            {step >= 1 && !saving && (
              <button
                type="button"
                onClick={() => {
                  setPosition(back(position));
                }}
                style={{ ...buttonBase, background: 'transparent', color: '#4b5563' }}
              >
                Back
              </button>
            )}
            <span style={{ flex: 1 }} />
            {page?.optional && (
              <button
                type="button"
                onClick={() => {
                  setPosition(skip(position));
                }}
                style={{ ...buttonBase, background: 'transparent', color: '#6b7280' }}
              >
                Skip
              </button>
            )}
            {page ? (
              <button
                type="button"
                disabled={!allowed}
                onClick={onContinue}
                style={{
                  ...buttonBase,
                  background: ACCENT,
                  color: '#FFFFFF',
                  opacity: allowed ? 1 : 0.5,
                  cursor: allowed ? 'pointer' : 'default',
                }}
              >
                Continue
              </button>
            ) : (
              <button
                type="button"
                disabled={saving}
                onClick={onContinue}
                style={{
                  ...buttonBase,
                  background: ACCENT,
                  color: '#FFFFFF',
                  display: 'flex',
                  alignItems: 'center',
                  gap: 6,
                  opacity: saving ? 0.7 : 1,
                }}
              >
                {saving ? 'Saving…' : 'Start using DevodIZ'}
                {!saving && <ArrowRight size={16} aria-hidden="true" />}
              </button>
            )}
          </div>
        </motion.div>
      </div>
    </BlurLayer>
  );
}
