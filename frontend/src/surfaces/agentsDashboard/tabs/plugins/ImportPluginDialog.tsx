import { useState } from 'react';
import { CloseButton } from '../../../../ui/CloseButton';
import { Dialog } from '../../../../ui/Dialog';
import { TextField } from '../../../../ui/TextField';
import { importPlugin, splitArguments } from './plugin-requests';

export interface ImportPluginDialogProps {
  onClose: () => void;
  onAdded: () => void;
}

/** Connects a plugin of the user's own: a program the agent starts from a folder. */
export function ImportPluginDialog({ onClose, onAdded }: ImportPluginDialogProps) {
  const [name, setName] = useState('');
  const [sourcePath, setSourcePath] = useState('');
  const [command, setCommand] = useState('');
  const [argumentsText, setArgumentsText] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const connect = async () => {
    if (name === '' || command === '') {
      setError('Name and command are required.');
      return;
    }
    if (sourcePath === '') {
      setError('Source path is required for custom plugins.');
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const refused = await importPlugin({
        name,
        source_path: sourcePath,
        command,
        args: splitArguments(argumentsText),
      });
      if (refused !== null) {
        setError(refused);
        setBusy(false);
        return;
      }
      onAdded();
      onClose();
    } catch (failure) {
      console.error('Error importing the plugin:', failure);
      setError(
        failure instanceof Error && failure.message ? failure.message : 'Failed to add plugin',
      );
      setBusy(false);
    }
  };

  return (
    <Dialog
      open
      onClose={onClose}
      closeOnEscape={false}
      closeOnBackdrop={false}
      label="Import Custom Plugin"
      className="flex w-[520px] max-w-[90vw] flex-col gap-4 rounded-lg bg-white p-6 shadow-xl"
    >
      <header className="flex items-center justify-between">
        <h2 className="m-0 text-lg font-bold text-ink">Import Custom Plugin</h2>
        <CloseButton onClose={onClose} />
      </header>
      {error && (
        <p role="alert" className="m-0 rounded-sm bg-red/10 px-3 py-2 text-sm text-red">
          {error}
        </p>
      )}
      <TextField
        label="Plugin Name (e.g. my_custom_tool)"
        placeholder="my_custom_tool"
        value={name}
        onChange={setName}
      />
      <TextField
        label="Source Path (Absolute path to file or dir)"
        placeholder="/Users/name/my_plugin"
        value={sourcePath}
        onChange={setSourcePath}
      />
      <TextField
        label="Command (e.g. python or ./script.sh)"
        placeholder="python"
        value={command}
        onChange={setCommand}
      />
      <TextField
        label="Arguments (space separated)"
        placeholder="main.py"
        value={argumentsText}
        onChange={setArgumentsText}
      />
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
          disabled={busy}
          onClick={() => void connect()}
          className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:opacity-60"
        >
          {busy ? 'Connecting...' : 'Connect'}
        </button>
      </footer>
    </Dialog>
  );
}
