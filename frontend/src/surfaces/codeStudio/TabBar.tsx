import { X } from 'lucide-react';
import { useStore } from '../../lib/store';
import type { FileModel } from './file-model';

export interface TabBarProps {
  files: FileModel;
}

/** The open files in opening order; a dirty tab's dot becomes its close button under the pointer. */
export function TabBar({ files }: TabBarProps) {
  const tabs = useStore(files.store, (s) => s.tabs);
  const active = useStore(files.store, (s) => s.active);
  return (
    <div role="tablist" className="flex h-[34px] shrink-0 overflow-x-auto border-b border-black/10">
      {tabs.map((tab) => {
        const isActive = tab.path === active;
        const label = tab.path.split('/').pop() ?? tab.path;
        return (
          <div
            key={tab.path}
            role="tab"
            aria-selected={isActive}
            data-path={tab.path}
            data-dirty={tab.dirty}
            title={tab.path}
            className={`group flex max-w-[180px] shrink-0 cursor-pointer items-center gap-1.5 border-t-2 px-2.5 text-[12.5px] ${
              isActive
                ? 'border-t-[#4ea0ff] bg-[rgba(255,255,255,0.5)] text-black/90'
                : 'border-t-transparent bg-transparent text-black/50'
            }`}
            onClick={() => {
              files.activate(tab.path);
            }}
          >
            <span className="min-w-0 truncate">{label}</span>
            <button
              type="button"
              title={tab.dirty ? 'Save and close' : 'Close'}
              aria-label={`${tab.dirty ? 'Save and close' : 'Close'} ${tab.path}`}
              className="flex h-4 w-4 shrink-0 items-center justify-center rounded-sm hover:bg-black/10"
              onClick={(event) => {
                event.stopPropagation();
                void files.closeTab(tab.path);
              }}
            >
              {tab.dirty ? (
                <>
                  <span className="h-2 w-2 rounded-full bg-black/55 group-hover:hidden" />
                  <X size={12} className="hidden group-hover:block" />
                </>
              ) : (
                <X size={12} />
              )}
            </button>
          </div>
        );
      })}
    </div>
  );
}
