import { Paperclip, Send } from 'lucide-react';
import { useState } from 'react';
import { FilePickerDialog } from '../../../../../components/file-picker/FilePickerDialog';
import { withAttachedPaths } from './task-thread';

export interface TaskInputProps {
  value: string;
  sending: boolean;
  onChange: (text: string) => void;
  onSend: () => void;
}

/** The message field with its attach button and send. */
export function TaskInput({ value, sending, onChange, onSend }: TaskInputProps) {
  const [picking, setPicking] = useState(false);
  return (
    <div className="flex items-center gap-2 border-t border-black/10 px-5 py-3">
      <button
        type="button"
        title="Attach a file from this device (its path is added to your message)"
        aria-label="Attach a file"
        onClick={() => {
          setPicking(true);
        }}
        className="cursor-pointer rounded-sm border-none bg-transparent p-2 text-grey hover:bg-black/5"
      >
        <Paperclip size={16} aria-hidden="true" />
      </button>
      <input
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            onSend();
          }
        }}
        placeholder="Give a task or ask a follow-up..."
        aria-label="Message"
        className="flex-1 rounded-sm border border-black/15 px-3 py-2 text-sm outline-none focus:border-blue"
      />
      <button
        type="button"
        aria-label="Send"
        disabled={sending || value.trim() === ''}
        onClick={onSend}
        className="cursor-pointer rounded-sm border-none bg-blue p-2 text-white disabled:cursor-default disabled:opacity-50"
      >
        <Send size={16} aria-hidden="true" />
      </button>
      {picking && (
        <FilePickerDialog
          onClose={() => {
            setPicking(false);
          }}
          onAttach={(paths) => {
            setPicking(false);
            onChange(withAttachedPaths(value, paths));
          }}
        />
      )}
    </div>
  );
}
