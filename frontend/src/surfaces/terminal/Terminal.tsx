import { type LucideIcon, Minus, Plus, X } from 'lucide-react';
import { useRef, useState, type PointerEvent } from 'react';
import { PtyTerminalView } from '../../components/terminal/PtyTerminalView';
import { nextSessionId } from '../../components/terminal/session-ids';
import type { SurfaceProps } from '../surface-contract';
import { addTab, closeTab, type TabTable } from './tabs';

/** A titled icon button of the panel's bars. */
function IconButton({
  title,
  size,
  onClick,
  icon: Icon,
}: {
  title: string;
  size: string;
  onClick: () => void;
  icon: LucideIcon;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      className={`flex ${size} items-center justify-center text-white/80 hover:bg-white/10`}
      onClick={onClick}
    >
      <Icon size={16} />
    </button>
  );
}

interface Offset {
  x: number;
  y: number;
}

/** The terminal app: a movable panel of tabs, each a shell of its own. */
export default function Terminal({
  zIndex,
  onClose,
  onMinimize,
  onFocus,
}: SurfaceProps<'terminal'>) {
  const [table, setTable] = useState<TabTable>(() => addTab(null, nextSessionId()));
  const [offset, setOffset] = useState<Offset>({ x: 0, y: 0 });
  const grab = useRef<Offset | null>(null);

  const onNewTab = () => {
    setTable((current) => addTab(current, nextSessionId()));
  };
  const onCloseTab = (index: number) => {
    const rest = closeTab(table, index);
    if (rest) setTable(rest);
    else onClose();
  };

  const onPointerDown = (event: PointerEvent<HTMLElement>) => {
    if (event.target instanceof Element && event.target.closest('button')) return;
    grab.current = { x: event.clientX - offset.x, y: event.clientY - offset.y };
    event.currentTarget.setPointerCapture(event.pointerId);
  };
  const onPointerMove = (event: PointerEvent<HTMLElement>) => {
    const from = grab.current;
    if (from) setOffset({ x: event.clientX - from.x, y: event.clientY - from.y });
  };
  const onPointerUp = () => {
    grab.current = null;
  };

  return (
    <div
      data-testid="terminal-app"
      className="pointer-events-none fixed inset-0 flex items-center justify-center"
      style={{ zIndex }}
      onPointerDownCapture={onFocus}
    >
      <section
        aria-label="Terminal"
        className="pointer-events-auto flex h-[600px] w-[1000px] flex-col overflow-hidden rounded-2xl border border-black/20 bg-[rgba(30,30,30,0.92)] shadow-[0_0_30px_5px_rgba(0,0,0,0.3)] backdrop-blur-[10px]"
        style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
      >
        <header
          className="relative flex h-10 shrink-0 cursor-move items-center justify-center bg-black/10"
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerUp}
          onPointerCancel={onPointerUp}
        >
          <h2 className="m-0 text-sm font-semibold text-white">Terminal</h2>
          <div className="absolute right-2 flex gap-1">
            <IconButton title="Minimize" size="h-7 w-7 rounded" onClick={onMinimize} icon={Minus} />
            <IconButton title="Close" size="h-7 w-7 rounded" onClick={onClose} icon={X} />
          </div>
        </header>
        <div className="flex h-9 shrink-0 bg-black/20" role="tablist">
          <div className="flex min-w-0 overflow-x-auto">
            {table.tabs.map((tab, index) => {
              const isActive = index === table.active;
              return (
                <div
                  key={tab.ptyId}
                  role="tab"
                  aria-selected={isActive}
                  data-testid="terminal-tab"
                  className={`flex h-9 w-[140px] shrink-0 cursor-pointer items-center gap-1 border-b-2 px-3 ${
                    isActive
                      ? 'border-[#448AFF] bg-black/10 text-white'
                      : 'border-transparent text-black/70'
                  }`}
                  onClick={() => {
                    setTable((current) => ({ ...current, active: index }));
                  }}
                >
                  <span className="min-w-0 flex-1 truncate text-xs">{tab.label}</span>
                  <button
                    type="button"
                    aria-label={`Close ${tab.label}`}
                    className="flex h-4 w-4 items-center justify-center rounded hover:bg-white/10"
                    onClick={(event) => {
                      event.stopPropagation();
                      onCloseTab(index);
                    }}
                  >
                    <X size={12} />
                  </button>
                </div>
              );
            })}
          </div>
          <IconButton title="New Tab" size="h-9 w-9 shrink-0" onClick={onNewTab} icon={Plus} />
        </div>
        <div className="relative min-h-0 flex-1 bg-black/35">
          {table.tabs.map((tab, index) => (
            <div
              key={tab.ptyId}
              className={`absolute inset-2 ${index === table.active ? '' : 'hidden'}`}
            >
              <PtyTerminalView sessionId={tab.ptyId} active={index === table.active} />
            </div>
          ))}
        </div>
      </section>
    </div>
  );
}
