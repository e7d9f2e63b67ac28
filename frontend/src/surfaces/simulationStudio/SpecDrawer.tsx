import { Copy, Download, Upload } from 'lucide-react';
import { useRef } from 'react';
import { clipboardWrite } from '../../platform/clipboard';
import type { SimSpec } from '../../simulation/sim-spec';
import { downloadBlob } from './canvas-recorder';
import { slugOf } from './studio-logic';

export interface DrawerState {
  text: string;
  dirty: boolean;
  error: string | null;
}

export const CLEAN_DRAWER: DrawerState = { text: '', dirty: false, error: null };

export interface SpecDrawerProps {
  spec: SimSpec;
  drawer: DrawerState;
  onDrawer: (next: DrawerState) => void;
  /** Applies a parsed description with the assistant's message. */
  onApply: (spec: unknown, message: string) => void;
  onImportError: (text: string) => void;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
const specText = (spec: SimSpec) => JSON.stringify(spec, null, 2);

/**
 * The description as JSON, to read and edit by hand. Until the user types, the text follows the description
 * shown; once typed into, it is theirs until applied or the drawer is closed.
 */
export function SpecDrawer({ spec, drawer, onDrawer, onApply, onImportError }: SpecDrawerProps) {
  const picker = useRef<HTMLInputElement>(null);
  const text = drawer.dirty ? drawer.text : specText(spec);
  const error = drawer.dirty ? drawer.error : null;

  const applyText = () => {
    try {
      const parsed: unknown = JSON.parse(drawer.text);
      onApply(parsed, 'Applied spec edits.');
      onDrawer(CLEAN_DRAWER);
    } catch (failure) {
      onDrawer({ ...drawer, error: `Invalid JSON: ${messageOf(failure)}` });
    }
  };

  const importFile = async (file: File) => {
    try {
      const parsed: unknown = JSON.parse(await file.text());
      const title =
        parsed !== null && typeof parsed === 'object' && 'title' in parsed ? parsed.title : '';
      const name = typeof title === 'string' && title !== '' ? title : file.name;
      onApply(parsed, `Imported "${name}".`);
      onDrawer(CLEAN_DRAWER);
    } catch (failure) {
      onImportError(`Could not import ${file.name}: ${messageOf(failure)}`);
    }
  };

  const tool = 'flex h-7 items-center gap-1 rounded-sm px-2 text-xs font-semibold hover:bg-black/5';
  return (
    <div
      data-testid="sim-spec-drawer"
      className="flex h-[220px] shrink-0 flex-col border-t border-black/10 bg-white/70"
    >
      <div className="flex h-9 shrink-0 items-center gap-2 px-3">
        <span className="text-xs font-bold">Spec JSON</span>
        {error !== null && (
          <span data-testid="sim-drawer-error" className="min-w-0 flex-1 truncate text-xs text-red">
            {error}
          </span>
        )}
        <span className="flex-1" />
        <button
          type="button"
          className={`${tool} disabled:opacity-40`}
          disabled={!drawer.dirty}
          onClick={applyText}
        >
          Apply
        </button>
        <button
          type="button"
          className={tool}
          onClick={() => {
            void clipboardWrite(specText(spec)).catch(() => undefined);
          }}
        >
          <Copy size={13} />
          Copy
        </button>
        <button
          type="button"
          title="Export .json"
          className={tool}
          onClick={() => {
            downloadBlob(
              new Blob([specText(spec)], { type: 'application/json' }),
              `${slugOf(spec)}.simspec.json`,
            );
          }}
        >
          <Download size={13} />
        </button>
        <button
          type="button"
          title="Import .json"
          className={tool}
          onClick={() => picker.current?.click()}
        >
          <Upload size={13} />
        </button>
        <input
          ref={picker}
          type="file"
          accept=".json,application/json"
          className="hidden"
          data-testid="sim-import"
          onChange={(event) => {
            const input = event.currentTarget;
            const file = input.files?.[0];
            // Reset so that choosing the same file again is a change too.
            input.value = '';
            if (file) void importFile(file);
          }}
        />
      </div>
      <textarea
        aria-label="Spec JSON"
        spellCheck={false}
        className="min-h-0 flex-1 resize-none bg-transparent px-3 py-2 font-mono text-xs outline-none"
        value={text}
        onChange={(event) => {
          onDrawer({ text: event.currentTarget.value, dirty: true, error: drawer.error });
        }}
      />
    </div>
  );
}
