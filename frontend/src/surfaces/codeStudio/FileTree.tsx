import { ChevronDown, ChevronRight, File, FilePlus, RefreshCw, Trash2 } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { useStore } from '../../lib/store';
import type { FileModel, TreeNode } from './file-model';

export interface FileTreeProps {
  files: FileModel;
}

const ROW_INDENT_PX = 8;
const LEVEL_INDENT_PX = 14;

const headerButton =
  'flex h-6 w-6 items-center justify-center rounded-sm text-black/55 hover:bg-black/10';

function TreeRows({
  nodes,
  level,
  files,
}: {
  nodes: readonly TreeNode[];
  level: number;
  files: FileModel;
}) {
  const expanded = useStore(files.store, (s) => s.expanded);
  const active = useStore(files.store, (s) => s.active);
  return (
    <>
      {nodes.map((node) => {
        const open = node.dir && expanded.has(node.path);
        const look = `group flex h-6 cursor-pointer items-center gap-1 pr-1 text-[12.5px] ${
          node.path === active ? 'bg-[rgba(78,160,255,0.18)]' : 'hover:bg-[rgba(0,0,0,0.06)]'
        }`;
        return (
          <div key={node.path}>
            <div
              role="treeitem"
              aria-expanded={node.dir ? open : undefined}
              data-path={node.path}
              className={look}
              style={{ paddingLeft: ROW_INDENT_PX + LEVEL_INDENT_PX * level }}
              onClick={() => {
                if (node.dir) files.toggleFolder(node.path);
                else void files.openFile(node.path);
              }}
            >
              {node.dir ? (
                open ? (
                  <ChevronDown size={13} />
                ) : (
                  <ChevronRight size={13} />
                )
              ) : (
                <File size={13} className="text-black/50" />
              )}
              <span className="min-w-0 flex-1 truncate">{node.name}</span>
              {!node.dir && (
                <button
                  type="button"
                  title="Delete"
                  className="hidden h-5 w-5 items-center justify-center rounded-sm text-black/50 group-hover:flex hover:bg-black/10"
                  onClick={(event) => {
                    event.stopPropagation();
                    void files.deleteFile(node.path);
                  }}
                >
                  <Trash2 size={12} />
                </button>
              )}
            </div>
            {open && <TreeRows nodes={node.children} level={level + 1} files={files} />}
          </div>
        );
      })}
    </>
  );
}

/** The project's files: folders open and close, a file opens in a tab. */
export function FileTree({ files }: FileTreeProps) {
  const tree = useStore(files.store, (s) => s.tree);
  const [adding, setAdding] = useState(false);
  const [typed, setTyped] = useState('');

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      setAdding(false);
      return;
    }
    if (event.key !== 'Enter') return;
    void files.createFile(typed).then((made) => {
      if (!made) return;
      setAdding(false);
      setTyped('');
    });
  };

  return (
    <div
      className="flex h-full w-[240px] shrink-0 flex-col border-r border-black/10"
      data-testid="file-tree"
    >
      <div className="flex h-[34px] shrink-0 items-center gap-1 px-2">
        <span className="flex-1 text-[11px] font-semibold tracking-wide text-black/55 uppercase">
          Explorer
        </span>
        <button
          type="button"
          title="New file"
          className={headerButton}
          onClick={() => {
            setAdding((a) => !a);
          }}
        >
          <FilePlus size={14} />
        </button>
        <button
          type="button"
          title="Refresh"
          className={headerButton}
          onClick={() => void files.refreshTree()}
        >
          <RefreshCw size={14} />
        </button>
      </div>
      {adding && (
        <div className="px-2 pb-1">
          <input
            autoFocus
            value={typed}
            placeholder="path/to/newfile.ts"
            className="w-full rounded-sm border border-black/15 bg-white/70 px-1.5 py-0.5 font-mono text-[12px] outline-none"
            onChange={(event) => {
              setTyped(event.target.value);
            }}
            onKeyDown={onKeyDown}
          />
        </div>
      )}
      <div role="tree" className="min-h-0 flex-1 overflow-auto">
        {tree ? (
          <TreeRows nodes={tree.children} level={0} files={files} />
        ) : (
          <div className="px-3 py-2 text-[12px] text-black/45">Loading…</div>
        )}
      </div>
    </div>
  );
}
