import { Plus, X } from 'lucide-react';
import { tabCaption, type BrowserTab } from './browser-model';

export interface TabStripProps {
  tabs: readonly BrowserTab[];
  active: number;
  onSwitch: (index: number) => void;
  onClose: (index: number) => void;
  onNew: () => void;
}

/** The row of tabs: a caption per tab with its close button, and "New tab". */
export function TabStrip({ tabs, active, onSwitch, onClose, onNew }: TabStripProps) {
  return (
    <div
      role="tablist"
      data-testid="browser-tabs"
      className="flex h-9 shrink-0 items-end gap-1 overflow-x-auto bg-surface-grey px-2 pt-1"
    >
      {tabs.map((tab, index) => (
        <div
          key={tab.label}
          role="tab"
          aria-selected={index === active}
          data-tab-label={tab.label}
          title={tab.url}
          className={`flex h-8 max-w-[220px] min-w-[120px] cursor-pointer items-center gap-1 rounded-t-sm px-3 text-[13px] ${
            index === active ? 'bg-white text-ink shadow-sm' : 'text-black/60 hover:bg-black/5'
          }`}
          onClick={() => {
            onSwitch(index);
          }}
        >
          <span className="min-w-0 flex-1 truncate">{tabCaption(tab)}</span>
          <button
            type="button"
            title="Close tab"
            aria-label="Close tab"
            className="flex cursor-pointer items-center rounded-full border-none bg-transparent p-0.5 text-black/50 hover:bg-black/10"
            onClick={(event) => {
              event.stopPropagation();
              onClose(index);
            }}
          >
            <X size={13} aria-hidden />
          </button>
        </div>
      ))}
      <button
        type="button"
        title="New tab"
        aria-label="New tab"
        className="mb-1 flex h-7 w-7 cursor-pointer items-center justify-center rounded-full border-none bg-transparent text-black/60 hover:bg-black/10"
        onClick={onNew}
      >
        <Plus size={16} aria-hidden />
      </button>
    </div>
  );
}
