import { useState } from 'react';
import { Dialog } from '../../../../ui/Dialog';
import { TextField } from '../../../../ui/TextField';
import { AdvancedSettings } from './AdvancedSettings';
import {
  applyDraft,
  applyTemplate,
  initialForm,
  prepareSave,
  toggleAll,
  toggleApproval,
  toggleTool,
  type AgentForm,
} from './agent-form';
import { ApprovalChips } from './ApprovalChips';
import { runAgent, saveAgent, TEST_RUN_MESSAGE } from './agents-requests';
import { DraftBox } from './DraftBox';
import { EditorTemplates } from './EditorTemplates';
import { ScheduleFields } from './ScheduleFields';
import { readAgent, type SpecializedAgent } from './specialized-agent';
import { ToolPicker } from './ToolPicker';
import type { ToolProvider } from './tool-providers';

export interface AgentEditorProps {
  availablePlugins: readonly ToolProvider[];
  onClose: () => void;
  /** A save went through; after a test run, with the new agent and its task when one started. */
  onSaved: (agent?: SpecializedAgent, threadId?: string) => void;
  /** None: a new agent. */
  agentToEdit: SpecializedAgent | null;
}

const PROMPT_PLACEHOLDER =
  'Tell the agent its job in plain language, like instructions to a new assistant.\nExample: You are my email assistant. Every run, read my unread email and write a short digest of what matters. Skip newsletters.';

const UNREACHABLE = "Couldn't reach the agent backend. Is it running?";

/** The agent's creation and editing form, in a modal over the dashboard. */
export function AgentEditor({ availablePlugins, onClose, onSaved, agentToEdit }: AgentEditorProps) {
  const [form, setForm] = useState<AgentForm>(() => initialForm(agentToEdit));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const isNew = agentToEdit === null;
  const change = (changes: Partial<AgentForm>) => {
    setForm((f) => ({ ...f, ...changes }));
  };

  const save = async (testRun: boolean) => {
    const prepared = prepareSave(form);
    if ('error' in prepared) {
      setError(prepared.error);
      if (prepared.form) setForm(prepared.form);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      const reply = await saveAgent(agentToEdit?.id ?? null, prepared.body);
      if (!reply.ok) {
        const detail = reply.body.detail;
        setError(
          typeof detail === 'string' ? detail : 'Saving failed. Check the fields and try again.',
        );
        setSaving(false);
        return;
      }
      const created = isNew && testRun ? readAgent(reply.body.agent) : null;
      if (!created) {
        onSaved();
        return;
      }
      let threadId: string | null = null;
      try {
        threadId = await runAgent(created.id, TEST_RUN_MESSAGE);
      } catch (runError) {
        console.error('Error starting the test run:', runError);
      }
      onSaved(created, threadId ?? undefined);
    } catch (saveError) {
      console.error('Error saving the agent:', saveError);
      setError(UNREACHABLE);
      setSaving(false);
    }
  };

  const title = isNew ? 'Create Specialized Agent' : 'Edit Agent';
  return (
    <Dialog
      open
      onClose={onClose}
      // A half-typed agent is not lost to a stray key or click.
      closeOnEscape={false}
      closeOnBackdrop={false}
      label={title}
      className="flex max-h-[90vh] w-[600px] max-w-[90vw] flex-col rounded-lg bg-white shadow-xl"
    >
      <h2 className="m-0 border-b border-black/10 px-6 py-4 text-lg font-bold text-ink">{title}</h2>
      <div data-testid="agent-editor" className="flex flex-col gap-4 overflow-auto px-6 py-4">
        {error && (
          <p role="alert" className="m-0 rounded-sm bg-red/10 px-3 py-2 text-sm text-red">
            {error}
          </p>
        )}
        {isNew && (
          <>
            <EditorTemplates
              onPick={(template) => {
                setForm((f) => applyTemplate(f, template, availablePlugins));
                setError(null);
              }}
            />
            <DraftBox
              onStart={() => {
                setError(null);
              }}
              onDrafted={(draft) => {
                setForm((f) => applyDraft(f, draft));
              }}
              onError={setError}
            />
          </>
        )}
        <TextField
          label="Agent Name"
          placeholder="e.g. Daily Tech Summarizer"
          value={form.name}
          onChange={(name) => {
            change({ name });
          }}
        />
        <div className="flex flex-col gap-1">
          <label htmlFor="agent-prompt" className="text-[13px] font-semibold text-ink">
            What should this agent do?
          </label>
          <textarea
            id="agent-prompt"
            rows={5}
            placeholder={PROMPT_PLACEHOLDER}
            value={form.prompt}
            onChange={(event) => {
              change({ prompt: event.target.value });
            }}
            className="resize-y rounded-sm border border-black/15 px-3 py-2 text-sm text-ink outline-none focus:border-blue"
          />
          <p className="m-0 text-xs text-ink/60">
            Tip: say what to do, what to skip, and what the result should look like.
          </p>
        </div>
        <ScheduleFields
          kind={form.kind}
          dailyTime={form.dailyTime}
          customMinutes={form.customMinutes}
          onKind={(kind) => {
            change({ kind });
          }}
          onDailyTime={(dailyTime) => {
            change({ dailyTime });
          }}
          onCustomMinutes={(customMinutes) => {
            change({ customMinutes });
          }}
        />
        <div className="flex flex-col gap-1">
          <p className="m-0 text-[13px] font-semibold text-ink">What can it use? (Tools)</p>
          <p className="m-0 text-xs text-ink/60">
            Tools are the agent&apos;s hands — email, web search, files. It can only use what you
            select here.
          </p>
          <ToolPicker
            providers={availablePlugins}
            selected={form.allowed}
            onToggle={(tool) => {
              setForm((f) => toggleTool(f, tool));
            }}
            onToggleAll={(visible) => {
              setForm((f) => toggleAll(f, visible));
            }}
          />
        </div>
        <ApprovalChips
          allowed={form.allowed}
          approval={form.approval}
          onToggle={(tool) => {
            setForm((f) => toggleApproval(f, tool));
          }}
        />
        <AdvancedSettings
          planning={form.planning}
          steps={form.steps}
          onPlanning={(planning) => {
            change({ planning });
          }}
          onSteps={(steps) => {
            change({ steps });
          }}
        />
      </div>
      <footer className="flex justify-end gap-2 border-t border-black/10 px-6 py-4">
        <button
          type="button"
          onClick={onClose}
          className="cursor-pointer rounded-sm border border-black/15 bg-white px-4 py-2 text-sm font-semibold text-ink"
        >
          Cancel
        </button>
        {isNew && (
          <button
            type="button"
            disabled={saving}
            title="Creates the agent, runs it once immediately, and opens its chat so you can watch"
            onClick={() => void save(true)}
            className="cursor-pointer rounded-sm border border-blue bg-white px-4 py-2 text-sm font-semibold text-blue disabled:cursor-default disabled:opacity-60"
          >
            {saving ? 'Working...' : 'Create & Test Run'}
          </button>
        )}
        <button
          type="button"
          disabled={saving}
          onClick={() => void save(false)}
          className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-60"
        >
          {saving ? 'Saving...' : isNew ? 'Create Agent' : 'Save Changes'}
        </button>
      </footer>
    </Dialog>
  );
}
