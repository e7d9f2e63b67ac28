import {
  ClipboardPaste,
  Copy,
  ExternalLink,
  FileCode,
  FolderPlus,
  History,
  Pencil,
  Scissors,
  TextAlignStart,
  Trash2,
  WandSparkles,
  type LucideIcon,
} from 'lucide-react';

export interface MenuEntry {
  label: string;
  icon: LucideIcon;
  colour?: string;
  danger?: boolean;
  run: () => void;
}

/** What a menu offers: an item's actions, or the background's. */
export type MenuContent =
  | { kind: 'item'; actions: ItemMenuActions }
  | { kind: 'background'; newFolder: () => void; paste: (() => void) | null };

/** A context menu at a point of the window. */
export function ContextMenu({
  x,
  y,
  content,
  onDone,
}: {
  x: number;
  y: number;
  content: MenuContent;
  onDone: () => void;
}) {
  const entries =
    content.kind === 'item'
      ? itemMenuEntries(content.actions)
      : backgroundMenuEntries(content.newFolder, content.paste);
  return (
    <div
      role="menu"
      className="absolute z-10 min-w-[180px] rounded-md bg-white py-1 shadow-xl"
      style={{ left: x, top: y }}
      onPointerDown={(event) => {
        event.stopPropagation();
      }}
    >
      {entries.map(({ label, icon: Icon, colour, danger, run }) => (
        <button
          key={label}
          type="button"
          role="menuitem"
          className={`flex w-full items-center gap-2 px-3 py-1.5 text-left text-[13px] hover:bg-black/5 ${danger ? 'text-red' : 'text-ink'}`}
          onClick={() => {
            onDone();
            run();
          }}
        >
          <Icon size={15} color={colour} aria-hidden="true" />
          {label}
        </button>
      ))}
    </div>
  );
}

export interface ItemMenuActions {
  askAgent: () => void;
  summarize: () => void;
  whatChanged: () => void;
  open: () => void;
  editInCodeStudio: () => void;
  rename: () => void;
  cut: () => void;
  copy: () => void;
  paste: (() => void) | null;
  remove: () => void;
}

function itemMenuEntries(actions: ItemMenuActions): MenuEntry[] {
  const entries: MenuEntry[] = [
    { label: 'Ask Agent', icon: WandSparkles, colour: '#9C27B0', run: actions.askAgent },
    { label: 'Summarize', icon: TextAlignStart, colour: '#2196F3', run: actions.summarize },
    { label: 'What changed?', icon: History, colour: '#FF9800', run: actions.whatChanged },
    { label: 'Open', icon: ExternalLink, run: actions.open },
    {
      label: 'Edit in Code Studio',
      icon: FileCode,
      colour: '#4ea0ff',
      run: actions.editInCodeStudio,
    },
    { label: 'Rename', icon: Pencil, run: actions.rename },
    { label: 'Cut', icon: Scissors, run: actions.cut },
    { label: 'Copy', icon: Copy, run: actions.copy },
  ];
  if (actions.paste) entries.push({ label: 'Paste', icon: ClipboardPaste, run: actions.paste });
  entries.push({
    label: 'Delete',
    icon: Trash2,
    colour: '#FF3B30',
    danger: true,
    run: actions.remove,
  });
  return entries;
}

function backgroundMenuEntries(newFolder: () => void, paste: (() => void) | null) {
  const entries: MenuEntry[] = [{ label: 'New Folder', icon: FolderPlus, run: newFolder }];
  if (paste) entries.push({ label: 'Paste', icon: ClipboardPaste, run: paste });
  return entries;
}
