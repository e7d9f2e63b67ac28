import { useCallback, useEffect, useRef, useState } from 'react';
import { callAgent } from './agent-calls';
import { isObject, type Analytics, type BackgroundTask, type Rules } from './records';

export type CenterTab = 'History' | 'Tasks' | 'Rules' | 'Analytics';
export const CENTER_TABS: readonly CenterTab[] = ['History', 'Tasks', 'Rules', 'Analytics'];

export interface CenterData {
  tasks: readonly BackgroundTask[];
  /** Null until the rules are loaded the first time. */
  rules: Rules | null;
  analytics: Analytics | null;
  /** Shows `next` at once and sends it whole; a failure loads the rules again. */
  saveRules: (next: Rules) => void;
}

async function fetchField(path: string, field: string): Promise<unknown> {
  const reply = await callAgent(path);
  return isObject(reply) ? reply[field] : undefined;
}

/**
 * The Tasks, Rules and Analytics data of the center: the shown tab loads
 * again each time the center opens or the tab changes while open.
 */
export function useCenterData(isOpen: boolean, tab: CenterTab): CenterData {
  const [tasks, setTasks] = useState<readonly BackgroundTask[]>([]);
  const [rules, setRules] = useState<Rules | null>(null);
  const [analytics, setAnalytics] = useState<Analytics | null>(null);
  // Only the newest save's reply is shown: an older one answering late is stale.
  const saves = useRef(0);

  const loadRules = useCallback(() => {
    fetchField('/api/notifications/rules', 'rules').then(
      (got) => {
        setRules(isObject(got) ? got : {});
      },
      (error: unknown) => {
        console.error('Failed to fetch rules', error);
      },
    );
  }, []);

  useEffect(() => {
    if (!isOpen) return;
    if (tab === 'Tasks') {
      fetchField('/api/notifications/tasks', 'tasks').then(
        (got) => {
          setTasks(Array.isArray(got) ? (got as BackgroundTask[]) : []);
        },
        (error: unknown) => {
          console.error('Failed to fetch tasks', error);
        },
      );
    } else if (tab === 'Rules') {
      loadRules();
    } else if (tab === 'Analytics') {
      fetchField('/api/notifications/analytics', 'analytics').then(
        (got) => {
          setAnalytics(isObject(got) ? got : {});
        },
        (error: unknown) => {
          console.error('Failed to fetch analytics', error);
        },
      );
    }
  }, [isOpen, tab, loadRules]);

  const saveRules = useCallback(
    (next: Rules) => {
      setRules(next);
      saves.current += 1;
      const save = saves.current;
      callAgent('/api/notifications/rules', { method: 'POST', body: next })
        .then((reply) => {
          if (!isObject(reply) || reply.status !== 'success') {
            throw new Error('the agent did not answer "success"');
          }
          if (save === saves.current) setRules(isObject(reply.rules) ? reply.rules : next);
        })
        .catch((error: unknown) => {
          console.error('Failed to save rules', error);
          loadRules();
        });
    },
    [loadRules],
  );

  return { tasks, rules, analytics, saveRules };
}
