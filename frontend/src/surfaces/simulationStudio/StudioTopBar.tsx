import { FlaskConical, FolderOpen, Save, Sparkles, Trash2, WandSparkles, X } from 'lucide-react';
import { useState } from 'react';
import { useDictation } from '../../voice/use-dictation';
import { appendDictated, DictationButton, LISTENING_PLACEHOLDER } from './DictationButton';
import type { Studio, StudioMode } from './use-studio';

const MODES: readonly { mode: StudioMode; label: string; title: string }[] = [
  { mode: '3d', label: '3D', title: '3D (WebGL)' },
  { mode: '2d', label: '2D', title: '2D (p5 / d3)' },
  { mode: 'auto', label: 'Auto', title: 'Let the agent decide' },
];

const GRADIENT = 'bg-linear-135 from-[#7c5cff] to-[#4ea0ff] text-white';
const BUTTON =
  'flex h-8 shrink-0 items-center gap-1.5 rounded-sm px-2.5 text-[13px] font-semibold hover:bg-black/5';

export interface StudioTopBarProps {
  studio: Studio;
  prompt: string;
  onPrompt: (update: (prompt: string) => string) => void;
  mode: StudioMode;
  onMode: (mode: StudioMode) => void;
  research: true | null;
  onResearch: (research: true | null) => void;
  onClose: () => void;
}

export function StudioTopBar({
  studio,
  prompt,
  onPrompt,
  mode,
  onMode,
  research,
  onResearch,
  onClose,
}: StudioTopBarProps) {
  const [libraryOpen, setLibraryOpen] = useState(false);
  const dictation = useDictation(
    (text) => {
      onPrompt((current) => appendDictated(current, text));
    },
    (text) => {
      studio.setErrorBar(text);
    },
  );
  const title =
    typeof studio.spec.title === 'string' && studio.spec.title !== ''
      ? studio.spec.title
      : 'Untitled';
  const generate = () => void studio.generate(prompt, mode, research);

  return (
    <div className="relative flex h-14 shrink-0 items-center gap-3 border-b border-black/10 px-4">
      <div className="flex min-w-0 shrink-0 items-center gap-2.5">
        <span className={`flex h-8 w-8 items-center justify-center rounded-[9px] ${GRADIENT}`}>
          <WandSparkles size={17} />
        </span>
        <div className="flex min-w-0 flex-col leading-tight">
          <span className="font-[Outfit,sans-serif] text-[15px] font-bold">Simulation Studio</span>
          <span data-testid="sim-title" className="max-w-[200px] truncate text-xs text-black/55">
            {title}
          </span>
        </div>
      </div>
      <div className="mx-auto flex min-w-0 max-w-[720px] flex-1 items-center gap-2">
        <div className="flex shrink-0 rounded-sm bg-black/5 p-0.5">
          {MODES.map((choice) => (
            <button
              key={choice.mode}
              type="button"
              title={choice.title}
              aria-pressed={mode === choice.mode}
              className={`h-7 rounded-[6px] px-2.5 text-xs font-semibold ${
                mode === choice.mode ? GRADIENT : 'text-black/60'
              }`}
              onClick={() => {
                onMode(choice.mode);
              }}
            >
              {choice.label}
            </button>
          ))}
        </div>
        <button
          type="button"
          title={
            research
              ? 'Research ON — fetch real-world constants before generating'
              : 'Research AUTO — fetch facts only for science/scale prompts'
          }
          aria-pressed={research === true}
          className={`${BUTTON} ${research ? 'bg-indigo/15 text-indigo' : 'text-black/60'}`}
          onClick={() => {
            onResearch(research ? null : true);
          }}
        >
          <FlaskConical size={14} />
          {research ? 'Research' : 'Auto-facts'}
        </button>
        <div className="flex h-9 min-w-0 flex-1 items-center gap-1 rounded-md border border-black/10 bg-white pl-2.5 pr-1">
          <Sparkles size={15} className="shrink-0 text-[#7c5cff]" />
          <input
            aria-label="Simulation prompt"
            className="min-w-0 flex-1 bg-transparent text-[13px] outline-none"
            placeholder={
              dictation.listening
                ? LISTENING_PLACEHOLDER
                : 'Describe a simulation to generate…  (e.g. a beating heart, double pendulum, galaxy)'
            }
            value={prompt}
            onChange={(event) => {
              const value = event.currentTarget.value;
              onPrompt(() => value);
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
                event.preventDefault();
                generate();
              }
            }}
          />
          <DictationButton dictation={dictation} title="Speak your prompt" />
          <button
            type="button"
            className={`h-7 shrink-0 rounded-sm px-3 text-xs font-semibold disabled:opacity-60 ${GRADIENT}`}
            disabled={studio.generating}
            onClick={generate}
          >
            {studio.generating ? 'Generating…' : 'Generate'}
          </button>
        </div>
      </div>
      <div className="flex shrink-0 items-center gap-1">
        <button type="button" className={BUTTON} onClick={studio.saveToLibrary}>
          <Save size={14} />
          Save to library
        </button>
        <button
          type="button"
          aria-pressed={libraryOpen}
          className={`${BUTTON} ${libraryOpen ? 'bg-blue/10 text-blue' : ''}`}
          onClick={() => {
            setLibraryOpen((open) => !open);
          }}
        >
          <FolderOpen size={14} />
          Library
        </button>
        <button type="button" title="Close" className={BUTTON} onClick={onClose}>
          <X size={16} />
        </button>
      </div>
      {libraryOpen && (
        <div
          data-testid="sim-library"
          className="absolute right-4 top-[52px] z-10 w-[280px] rounded-md border border-black/10 bg-white p-2 shadow-lg"
        >
          <div className="px-1 pb-1.5 text-xs font-bold">Saved simulations</div>
          <div className="max-h-[280px] overflow-y-auto">
            {studio.library.length === 0 ? (
              <div className="px-1 py-2 text-xs text-black/50">Nothing saved yet</div>
            ) : (
              studio.library.map((entry) => (
                <div key={entry.id} className="flex items-center gap-1 rounded-sm hover:bg-black/5">
                  <button
                    type="button"
                    className="flex min-w-0 flex-1 flex-col items-start px-1.5 py-1 text-left"
                    onClick={() => {
                      studio.apply(entry.spec, `Loaded "${entry.name}" from the library.`);
                      setLibraryOpen(false);
                    }}
                  >
                    <span className="w-full truncate text-[13px] font-semibold">{entry.name}</span>
                    <span className="text-[11px] text-black/50">
                      {new Date(entry.ts).toLocaleDateString()}
                    </span>
                  </button>
                  <button
                    type="button"
                    title="Delete"
                    className="shrink-0 rounded-sm p-1.5 text-black/50 hover:text-red"
                    onClick={() => {
                      studio.removeFromLibrary(entry.id);
                    }}
                  >
                    <Trash2 size={14} />
                  </button>
                </div>
              ))
            )}
          </div>
        </div>
      )}
    </div>
  );
}
