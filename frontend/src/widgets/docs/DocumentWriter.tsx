import { FileText, LoaderCircle, Save } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { saveDoc } from './save-doc';

/** How long "Saved to Desktop!" stays, ms. */
const SAVED_SHOWN_MS = 2_000;
const SAVED_TEXT = 'Saved to Desktop!';

/** A small editor that saves a titled document through the agent. */
export function DocumentWriter() {
  const [title, setTitle] = useState('');
  const [content, setContent] = useState('');
  const [status, setStatus] = useState('');
  const [saving, setSaving] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // Clears the success text after a while; any newer status cancels it.
  useEffect(() => {
    if (status !== SAVED_TEXT) return;
    const timer = setTimeout(() => {
      setStatus('');
    }, SAVED_SHOWN_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [status]);

  const save = async () => {
    const cleanTitle = title.trim();
    if (cleanTitle === '') {
      setStatus('Title required');
      return;
    }
    setStatus('Saving...');
    setSaving(true);
    const outcome = await saveDoc(cleanTitle, content.trim());
    if (!mounted.current) return;
    setStatus(outcome);
    setSaving(false);
  };

  return (
    <div
      data-testid="document-writer"
      className="flex h-[500px] w-[400px] flex-col gap-3 rounded-lg bg-white p-5 font-nunito-sans text-ink shadow-xl"
    >
      <div className="flex items-center gap-2">
        <FileText size={20} className="text-blue" aria-hidden="true" />
        <span className="flex-1 text-lg font-bold">Document Writer</span>
        <span
          data-testid="doc-status"
          role="status"
          className={`text-xs ${status.startsWith('Saved') ? 'text-green' : 'text-red'}`}
        >
          {status}
        </span>
      </div>
      <input
        type="text"
        placeholder="Document Title"
        value={title}
        onChange={(event) => {
          setTitle(event.target.value);
        }}
        className="rounded-sm border border-black/15 px-3 py-2 text-sm outline-none focus:border-blue"
      />
      <textarea
        placeholder="Start typing your document..."
        value={content}
        onChange={(event) => {
          setContent(event.target.value);
        }}
        className="min-h-0 flex-1 resize-none rounded-sm border border-black/15 px-3 py-2 text-sm outline-none focus:border-blue"
      />
      <button
        type="button"
        disabled={saving}
        onClick={() => {
          void save();
        }}
        className="flex w-full cursor-pointer items-center justify-center gap-2 rounded-md border-none bg-blue py-2.5 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-70"
      >
        {saving ? (
          <>
            <LoaderCircle size={16} className="spin" aria-hidden="true" />
            Processing...
          </>
        ) : (
          <>
            <Save size={16} aria-hidden="true" />
            Save as .docx
          </>
        )}
      </button>
    </div>
  );
}
