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
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { BlurLayer } from '../ui/BlurLayer';
import { layers } from '../ui/tokens';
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

const LABEL = 'mb-1.5 block text-[11px] font-bold tracking-[0.6px] text-[#6b7280] uppercase';
const INPUT =
  'w-full rounded-[10px] border border-[rgba(0,0,0,0.12)] bg-[rgba(255,255,255,0.8)] px-3 py-2.5 text-[14px] outline-none';
// The cursor is left to each button: the main one shows when it is not ready.
const BUTTON = 'rounded-[10px] border-none px-[18px] py-2.5 text-[14px] font-semibold';
const QUIET_BUTTON = `${BUTTON} cursor-pointer bg-transparent`;
const MAIN_BUTTON = `${BUTTON} bg-[#3b82f6] text-white`;
const HEADING = 'mb-1.5 text-[24px] font-bold';

function ProgressDots({ step }: { step: number }) {
  return (
    <div data-testid="wizard-dots" className="mb-6 flex gap-2">
      {Array.from({ length: DOT_COUNT }, (_, i) => (
        <span
          key={i}
          data-testid="wizard-dot"
          data-current={i === step ? 'true' : undefined}
          className={`h-1.5 rounded-[3px] [transition:width_0.22s,background_0.22s] ${
            i === step ? 'w-[22px]' : 'w-2'
          } ${i <= step ? 'bg-[#3b82f6]' : 'bg-[rgba(0,0,0,0.1)]'}`}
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
      <div className="mb-4 flex h-12 w-12 items-center justify-center rounded-[14px] bg-[rgba(59,130,246,0.12)] text-[#3b82f6]">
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
    <div className="mb-3.5">
      <label htmlFor={id} className={LABEL}>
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
          className={INPUT}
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
          className={INPUT}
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
        className="absolute inset-0 flex items-center justify-center font-inter"
      >
        <motion.div
          data-testid="wizard-card"
          initial={{ scale: 0.96, y: 12, opacity: 0 }}
          animate={{ scale: 1, y: 0, opacity: 1 }}
          transition={{ duration: 0.35, ease: [0.22, 1, 0.36, 1] }}
          className="relative w-[520px] overflow-hidden rounded-[28px] bg-[rgba(255,255,255,0.85)] p-8 text-[#111827] shadow-[0_24px_60px_rgba(0,0,0,0.15)]"
        >
          <ProgressDots step={step} />
          <AnimatePresence mode="popLayout" initial={false}>
            <Page key={step} step={step}>
              {page ? (
                <>
                  <h2 className={HEADING}>{page.title}</h2>
                  <p className="mb-5 text-[14px] text-[#4b5563]">{page.subtitle}</p>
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
                    <p data-testid="wizard-hint" className="mt-1 text-[12px] text-[#9ca3af]">
                      {page.hint}
                    </p>
                  )}
                </>
              ) : (
                <>
                  <h2 className={HEADING}>
                    {name ? `You're all set, ${name}.` : "You're all set."}
                  </h2>
                  <p className="text-[14px] leading-normal text-[#4b5563]">
                    Type <code>catchup</code> in the desktop bar anytime to see your Telepath cards.
                    Everything you skipped can be added later in <strong>System Settings</strong>.
                  </p>
                </>
              )}
            </Page>
          </AnimatePresence>
          {error && (
            <p data-testid="wizard-error" className="mt-3 text-[12px] text-[#dc2626]">
              {error}
            </p>
          )}
          <div className="mt-6 flex items-center gap-2">
            {step >= 1 && !saving && (
              <button
                type="button"
                onClick={() => {
                  setPosition(back(position));
                }}
                className={`${QUIET_BUTTON} text-[#4b5563]`}
              >
                Back
              </button>
            )}
            <span className="flex-1" />
            {page?.optional && (
              <button
                type="button"
                onClick={() => {
                  setPosition(skip(position));
                }}
                className={`${QUIET_BUTTON} text-[#6b7280]`}
              >
                Skip
              </button>
            )}
            {page ? (
              <button
                type="button"
                disabled={!allowed}
                onClick={onContinue}
                className={`${MAIN_BUTTON} ${allowed ? 'cursor-pointer' : 'cursor-default opacity-50'}`}
              >
                Continue
              </button>
            ) : (
              <button
                type="button"
                disabled={saving}
                onClick={onContinue}
                className={`${MAIN_BUTTON} flex cursor-pointer items-center gap-1.5 ${saving ? 'opacity-70' : ''}`}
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
