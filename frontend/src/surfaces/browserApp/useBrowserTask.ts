import { useCallback, useEffect, useRef, useState } from 'react';
import { endSession, runTask } from './browser-task';
import { withItem, withResolved, withStages, type ConversationItem } from './conversation';
import type { QuestionCard } from './question-card';
import type { BrowserTabs } from './useBrowserTabs';

/** The activity log keeps its newest lines only. */
export const ACTIVITY_LIMIT = 300;

export interface BrowserTask {
  items: readonly ConversationItem[];
  addError: (text: string) => void;
  running: boolean;
  log: readonly string[];
  steps: number;
  field: string;
  setField: (text: string) => void;
  /** Dictation: the heard text follows the field's, after a space. */
  appendField: (heard: string) => void;
  /** Runs the field's task, or `given`; nothing while one runs or without a tab. */
  run: (given?: string) => void;
  stop: () => void;
  /** Answers question `id` (only the pending one takes it). */
  answer: (id: number, text: string) => void;
}

/**
 * The side panel's conversation and the assistant's browsing task: at most
 * one runs, in the tab that was active when it started. Unmounting stops it,
 * answers a pending question with nothing and ends its session.
 */
export function useBrowserTask(tabs: BrowserTabs, initialTask: string | undefined): BrowserTask {
  const currentTabs = tabs.current;
  const [items, setItems] = useState<readonly ConversationItem[]>([]);
  const [running, setRunning] = useState(false);
  const [log, setLog] = useState<readonly string[]>([]);
  const [steps, setSteps] = useState(0);
  const [field, setField] = useState('');
  const busy = useRef(false);
  const stopFlag = useRef(false);
  const session = useRef<{ id: unknown }>({ id: undefined });
  const pending = useRef<{ id: number; resolve: (answer: string | null) => void } | null>(null);
  const nextCard = useRef(1);
  const fieldRef = useRef(field);
  useEffect(() => {
    fieldRef.current = field;
  });

  const appendField = useCallback((heard: string) => {
    setField((now) => (now.trim() === '' ? heard : `${now} ${heard}`));
  }, []);

  const addItem = useCallback((item: ConversationItem) => {
    setItems((now) => withItem(now, item));
  }, []);
  const addError = useCallback(
    (text: string) => {
      addItem({ kind: 'error', text });
    },
    [addItem],
  );

  const settleQuestion = useCallback((answer: string | null) => {
    const waiting = pending.current;
    if (!waiting) return;
    pending.current = null;
    setItems((now) => withResolved(now, waiting.id, answer !== null));
    waiting.resolve(answer);
  }, []);

  const ask = useCallback(
    (card: QuestionCard) =>
      new Promise<string | null>((resolve) => {
        if (stopFlag.current) {
          resolve(null);
          return;
        }
        const id = nextCard.current++;
        pending.current = { id, resolve };
        addItem({ kind: 'question', id, card, resolved: false, answered: false });
      }),
    [addItem],
  );

  const stop = useCallback(() => {
    if (!busy.current) return;
    stopFlag.current = true;
    settleQuestion(null);
  }, [settleQuestion]);

  const run = useCallback(
    (given?: string) => {
      const task = (given ?? fieldRef.current).trim();
      const state = currentTabs();
      const label = state.tabs[state.active]?.label;
      if (task === '' || busy.current || !label) return;
      busy.current = true;
      stopFlag.current = false;
      if (given === undefined) setField('');
      addItem({ kind: 'user', text: task });
      setLog([]);
      setSteps(0);
      setRunning(true);
      void runTask(task, label, {
        tabOpen: (l) => currentTabs().tabs.some((tab) => tab.label === l),
        addItem,
        replaceStages: (stages) => {
          setItems((now) => withStages(now, stages));
        },
        ask,
        log: (line) => {
          setLog((now) => [...now, line].slice(-ACTIVITY_LIMIT));
        },
        countStep: () => {
          setSteps((n) => n + 1);
        },
        stopped: () => stopFlag.current,
        stop: () => {
          stopFlag.current = true;
        },
        session: session.current,
        restoreTask: setField,
      }).finally(() => {
        busy.current = false;
        setRunning(false);
      });
    },
    [addItem, ask, currentTabs],
  );

  const answer = useCallback(
    (id: number, text: string) => {
      if (pending.current?.id !== id) return;
      addItem({ kind: 'user', text });
      settleQuestion(text);
    },
    [addItem, settleQuestion],
  );

  // The initial task runs once, as soon as the first tab has its label (its view may still load).
  const started = useRef(false);
  const firstLabel = tabs.tabs[tabs.active]?.label;
  useEffect(() => {
    if (started.current || !initialTask || !firstLabel) return;
    started.current = true;
    run(initialTask);
  }, [firstLabel, initialTask, run]);

  useEffect(() => {
    const open = session.current;
    return () => {
      stopFlag.current = true;
      settleQuestion(null);
      endSession(open);
    };
  }, [settleQuestion]);

  return {
    items,
    addError,
    running,
    log,
    steps,
    field,
    setField,
    appendField,
    run,
    stop,
    answer,
  };
}
