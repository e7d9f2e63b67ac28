import { ArrowDown, ArrowUp } from 'lucide-react';
import type { MouseEvent } from 'react';
import { FileIcon } from './FileIcon';
import { itemHandlers } from './item-handlers';
import {
  formatDate,
  formatSize,
  typeLabel,
  type FileItem,
  type SortDirection,
  type SortField,
} from './explorer-model';

export interface FileListViewProps {
  items: readonly FileItem[];
  selected: ReadonlySet<string>;
  cutPaths: ReadonlySet<string>;
  sortField: SortField;
  sortDirection: SortDirection;
  onSort: (field: SortField) => void;
  onClick: (item: FileItem, event: MouseEvent) => void;
  onOpen: (item: FileItem) => void;
  onMenu: (item: FileItem, event: MouseEvent) => void;
}

const COLUMNS: readonly { field: SortField; label: string; grow: string }[] = [
  { field: 'name', label: 'Name', grow: 'flex-[4]' },
  { field: 'size', label: 'Size', grow: 'flex-[2]' },
  { field: 'type', label: 'Type', grow: 'flex-[2]' },
  { field: 'modified', label: 'Modified', grow: 'flex-[2]' },
];

/** The current folder as rows with sortable columns. */
export function FileListView(props: FileListViewProps) {
  return (
    <div className="flex min-h-0 flex-col" role="table" aria-label="Files">
      <div className="flex px-3 py-2 text-xs text-grey" role="row">
        {COLUMNS.map(({ field, label, grow }) => {
          const sorted = props.sortField === field;
          return (
            <button
              key={field}
              type="button"
              role="columnheader"
              aria-sort={
                sorted ? (props.sortDirection === 'asc' ? 'ascending' : 'descending') : 'none'
              }
              className={`${grow} flex items-center gap-1 text-left ${sorted ? 'font-bold text-blue' : ''}`}
              onClick={() => {
                props.onSort(field);
              }}
            >
              {label}
              {sorted &&
                (props.sortDirection === 'asc' ? <ArrowUp size={12} /> : <ArrowDown size={12} />)}
            </button>
          );
        })}
      </div>
      {props.items.map((item) => {
        const selected = props.selected.has(item.path);
        return (
          <div
            key={item.path}
            role="row"
            data-path={item.path}
            data-selected={selected || undefined}
            aria-label={item.name}
            className={`flex h-9 items-center rounded-sm border px-3 text-[13px] text-ink select-none ${
              selected ? 'border-blue bg-[rgba(0,122,255,0.15)]' : 'border-transparent'
            } ${props.cutPaths.has(item.path) ? 'opacity-40' : ''}`}
            {...itemHandlers(item, props)}
          >
            <span className="flex min-w-0 flex-[4] items-center gap-2">
              <FileIcon item={item} size={24} />
              <span className={`truncate ${item.is_dir ? 'font-bold' : ''}`}>{item.name}</span>
            </span>
            <span className="flex-[2] text-grey">{item.is_dir ? '—' : formatSize(item.size)}</span>
            <span className="flex-[2] text-grey">{typeLabel(item)}</span>
            <span className="flex-[2] text-grey">{formatDate(item.modified)}</span>
          </div>
        );
      })}
    </div>
  );
}
