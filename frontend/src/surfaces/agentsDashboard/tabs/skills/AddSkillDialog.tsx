import { useState } from 'react';
import { CloseButton } from '../../../../ui/CloseButton';
import { Dialog } from '../../../../ui/Dialog';
import { TextField } from '../../../../ui/TextField';
import { addSkill } from './skills-requests';

export interface AddSkillDialogProps {
  onClose: () => void;
  onAdded: () => void;
}

/** Writes a new skill: its name and its manual in Markdown. */
export function AddSkillDialog({ onClose, onAdded }: AddSkillDialogProps) {
  const [name, setName] = useState('');
  const [content, setContent] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const save = async () => {
    if (name === '' || content === '') {
      setError('Name and content are required.');
      return;
    }
    setSaving(true);
    setError(null);
    try {
      if (await addSkill(name, content)) {
        onAdded();
        onClose();
        return;
      }
      setError('Failed to save skill');
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message ? failure.message : 'Failed to add skill',
      );
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog
      open
      onClose={onClose}
      closeOnEscape={false}
      closeOnBackdrop={false}
      label="Add Custom Skill"
      className="flex w-[560px] max-w-[90vw] flex-col gap-4 rounded-lg bg-white p-6 shadow-xl"
    >
      <header className="flex items-center justify-between">
        <h2 className="m-0 text-lg font-bold text-ink">Add Custom Skill</h2>
        <CloseButton onClose={onClose} />
      </header>
      {error && (
        <p role="alert" className="m-0 rounded-sm bg-red/10 px-3 py-2 text-sm text-red">
          {error}
        </p>
      )}
      <TextField
        label="Skill Name (e.g. web_search_skill)"
        placeholder="my_custom_skill"
        value={name}
        onChange={setName}
      />
      <div className="flex flex-col gap-1">
        <label htmlFor="skill-manual" className="text-[13px] font-semibold text-ink">
          Markdown Manual
        </label>
        <textarea
          id="skill-manual"
          rows={10}
          value={content}
          onChange={(event) => {
            setContent(event.target.value);
          }}
          placeholder={'# Instructions\\n\\nWhen using tool X, you must...'}
          className="resize-y rounded-sm border border-black/15 px-3 py-2 font-mono text-sm outline-none focus:border-blue"
        />
      </div>
      <footer className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onClose}
          className="cursor-pointer rounded-sm border border-black/15 bg-white px-4 py-2 text-sm font-semibold"
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={saving}
          onClick={() => void save()}
          className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:opacity-60"
        >
          {saving ? 'Saving...' : 'Save Skill'}
        </button>
      </footer>
    </Dialog>
  );
}
