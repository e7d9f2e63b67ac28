import Editor, { type OnMount } from '@monaco-editor/react';
import { CircleAlert, CodeXml } from 'lucide-react';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { useStore } from '../../lib/store';
import type { FileModel } from './file-model';
import { languageForPath } from './language-for-path';
import { monaco } from './monaco-setup';

export interface CodeEditorProps {
  files: FileModel;
}

const EDITOR_OPTIONS = {
  fontSize: 13,
  fontFamily: "'Roboto Mono', Menlo, monospace",
  minimap: { enabled: true, scale: 1 },
  smoothScrolling: true,
  scrollBeyondLastLine: false,
  automaticLayout: true,
  padding: { top: 8 },
} as const;

function EditorCrashed() {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 text-[13px] text-black/55">
      <CircleAlert size={22} className="text-[#ff3b30]" />
      The editor crashed on this file — close its tab and reopen it.
    </div>
  );
}

/** The editor of the active tab, created afresh per path; empty without a tab. */
export function CodeEditor({ files }: CodeEditorProps) {
  const active = useStore(files.store, (s) => s.active);
  const tab = useStore(files.store, (s) => s.tabs.find((t) => t.path === s.active));

  if (!active || !tab) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 text-[13px] text-black/45">
        <CodeXml size={48} strokeWidth={1.2} />
        Open a file — or ask Tarni to build something →
      </div>
    );
  }

  const onMount: OnMount = (editor) => {
    editor.addCommand(monaco.KeyMod.CtrlCmd | monaco.KeyCode.KeyS, () => {
      void files.save(active);
    });
  };

  return (
    <div className="h-full" data-own-keys="" data-testid="code-editor" data-path={active}>
      <ErrorBoundary key={active} fallback={<EditorCrashed />}>
        <Editor
          key={active}
          path={active}
          defaultValue={tab.content}
          value={tab.content}
          language={languageForPath(active)}
          theme="light"
          options={EDITOR_OPTIONS}
          onMount={onMount}
          onChange={(value) => {
            files.edit(active, value ?? '');
          }}
        />
      </ErrorBoundary>
    </div>
  );
}
