import { ChevronLeft, ChevronRight, Sparkles, Square } from 'lucide-react';
import { useLayoutEffect, useRef } from 'react';
import { MarkdownView } from '../../components/markdown/LazyMarkdownView';
import { ActivityStrip } from './ActivityStrip';
import type { ConversationItem } from './conversation';
import { QuestionCardView } from './QuestionCardView';
import { TaskField } from './TaskField';
import type { BrowserTask } from './useBrowserTask';

export interface SidePanelProps {
  task: BrowserTask;
  collapsed: boolean;
  onToggle: () => void;
}

/** Expanded and collapsed widths of the panel, px. */
const PANEL_WIDTH = 330;
const COLLAPSED_WIDTH = 42;
/** Scrolled up further than this from the bottom, the user reads back: new items do not pull down. */
const FOLLOW_SLACK_PX = 60;

const SUGGESTIONS = [
  "Find today's top 3 tech headlines and summarize them",
  'Look up the weather in Tokyo this week',
  'Compare the prices of the M4 MacBook Air on two sites',
];

function Item({ item, last, task }: { item: ConversationItem; last: boolean; task: BrowserTask }) {
  switch (item.kind) {
    case 'user':
      return (
        <p className="m-0 max-w-[85%] self-end rounded-md bg-blue px-3 py-2 text-[13px] break-words whitespace-pre-wrap text-white">
          {item.text}
        </p>
      );
    case 'error':
      return (
        <p
          role="alert"
          className="m-0 rounded-md bg-red/10 px-3 py-2 text-[13px] break-words whitespace-pre-wrap text-red"
        >
          {item.text}
        </p>
      );
    case 'answer':
      return (
        <div
          data-testid="browser-answer"
          className="rounded-md bg-surface-grey px-3 py-2 text-[13px] break-words text-ink"
        >
          <MarkdownView data={item.text} />
        </div>
      );
    case 'plan': {
      const done = item.stages.filter((stage) => stage.status === 'done').length;
      return (
        <div
          data-testid="browser-plan"
          className="rounded-md border border-black/10 px-3 py-2 text-[13px] text-ink"
        >
          <p className="m-0 flex font-bold">
            <span className="flex-1">{item.title}</span>
            <span className="font-normal text-black/45">
              {done}/{item.stages.length}
            </span>
          </p>
          <ol className="m-0 mt-1 pl-4 text-[12px]">
            {item.stages.map((stage, index) => (
              <li
                key={index}
                data-status={stage.status}
                className={stage.status === 'done' ? 'text-black/45 line-through' : undefined}
              >
                {stage.title}
              </li>
            ))}
          </ol>
        </div>
      );
    }
    case 'question':
      return (
        <QuestionCardView
          card={item.card}
          active={task.running && !item.resolved && last}
          resolved={item.resolved}
          answered={item.answered}
          onAnswer={(text) => {
            task.answer(item.id, text);
          }}
        />
      );
  }
}

/** Tarni's side panel: the conversation of the browsing tasks and the field that starts one. */
export function SidePanel({ task, collapsed, onToggle }: SidePanelProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  useLayoutEffect(() => {
    const box = scroller.current;
    if (box && following.current) box.scrollTop = box.scrollHeight;
  }, [task.items]);

  return (
    <aside
      data-testid="browser-side-panel"
      aria-label="Tarni"
      className="flex shrink-0 flex-col border-l border-black/8 bg-white"
      style={{ width: collapsed ? COLLAPSED_WIDTH : PANEL_WIDTH }}
    >
      <header className="flex h-11 shrink-0 items-center gap-2 border-b border-black/8 px-2">
        <button
          type="button"
          title={collapsed ? 'Expand Tarni' : 'Collapse'}
          aria-label={collapsed ? 'Expand Tarni' : 'Collapse'}
          onClick={onToggle}
          className="flex h-7 w-7 cursor-pointer items-center justify-center rounded-full border-none bg-transparent text-black/60 hover:bg-black/8"
        >
          {collapsed ? (
            <ChevronLeft size={16} aria-hidden />
          ) : (
            <ChevronRight size={16} aria-hidden />
          )}
        </button>
        {!collapsed && <span className="flex-1 text-sm font-bold text-ink">Tarni</span>}
        {!collapsed && task.running && (
          <button
            type="button"
            onClick={task.stop}
            className="flex cursor-pointer items-center gap-1 rounded-full border-none bg-red/10 px-2 py-1 text-[12px] font-semibold text-red"
          >
            <Square size={11} aria-hidden />
            Stop
          </button>
        )}
      </header>
      {!collapsed && (
        <>
          <div
            ref={scroller}
            data-testid="browser-conversation"
            onScroll={(event) => {
              const box = event.currentTarget;
              following.current =
                box.scrollHeight - box.scrollTop - box.clientHeight <= FOLLOW_SLACK_PX;
            }}
            className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-3"
          >
            {task.items.length === 0 ? (
              <div className="mt-10 flex flex-col items-center gap-2 text-center">
                <Sparkles size={28} className="text-indigo" aria-hidden />
                <p className="m-0 text-[15px] font-bold text-ink">Browse with Tarni</p>
                <p className="m-0 text-[12px] text-black/55">
                  Give her a task — she plans it, browses,
                  <br />
                  saves findings, and reports back.
                </p>
                <div className="mt-2 flex flex-col gap-1">
                  {SUGGESTIONS.map((suggestion) => (
                    <button
                      key={suggestion}
                      type="button"
                      onClick={() => {
                        task.setField(suggestion);
                      }}
                      className="cursor-pointer rounded-md border border-black/10 bg-white px-2 py-1 text-left text-[12px] text-ink hover:bg-black/4"
                    >
                      {suggestion}
                    </button>
                  ))}
                </div>
              </div>
            ) : (
              task.items.map((item, index) => (
                <Item key={index} item={item} last={index === task.items.length - 1} task={task} />
              ))
            )}
          </div>
          <ActivityStrip running={task.running} log={task.log} steps={task.steps} />
          <TaskField
            value={task.field}
            running={task.running}
            onChange={task.setField}
            onRun={() => {
              task.run();
            }}
            onDictated={task.appendField}
            onError={task.addError}
          />
        </>
      )}
    </aside>
  );
}
