import { LogOut, Lock, Power, RefreshCw, type LucideIcon } from 'lucide-react';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { withTimeLimit } from '../../lib/time-limit';

/**
 * The agent's preparation before the session ends gets this long; its outcome is never read,
 * so the action goes ahead after it either way.
 */
export const SHUTDOWN_PREPARE_LIMIT_MS = 10_000;

/** A session tool unanswered this long has failed: the menu stays open to try again. */
export const SESSION_ACTION_LIMIT_MS = 20_000;

/** One session action: the agent tool that runs it and how the menu shows it. */
export interface SessionAction {
  tool: 'SYSTEM_LOCK' | 'SYSTEM_LOGOUT' | 'SYSTEM_REBOOT' | 'SYSTEM_SHUTDOWN';
  label: string;
  icon: LucideIcon;
  colour: string;
  /** The confirmation's verb, also its button; empty for the lock, which asks nothing. */
  verb: string;
}

export const SESSION_ACTIONS: readonly SessionAction[] = [
  { tool: 'SYSTEM_LOCK', label: 'Lock', icon: Lock, colour: '#448AFF', verb: '' },
  { tool: 'SYSTEM_LOGOUT', label: 'Logout', icon: LogOut, colour: '#FFAB40', verb: 'log out of' },
  { tool: 'SYSTEM_REBOOT', label: 'Reboot', icon: RefreshCw, colour: '#E040FB', verb: 'reboot' },
  { tool: 'SYSTEM_SHUTDOWN', label: 'Shutdown', icon: Power, colour: '#FF5252', verb: 'shut down' },
];

/**
 * Runs an action through the agent: a tool that ends the session is preceded
 * by "/api/shutdown_prepare" (its outcome unread). True only when the tool's
 * reply says `success` true; an error status or another answer is false. A
 * failed request, a reply that is not JSON or one past SESSION_ACTION_LIMIT_MS rejects.
 */
export async function runSessionAction(action: SessionAction): Promise<boolean> {
  if (action.tool !== 'SYSTEM_LOCK') {
    await withTimeLimit('the shutdown preparation', SHUTDOWN_PREPARE_LIMIT_MS, (signal) =>
      apiFetch(`${baseUrl}/api/shutdown_prepare`, { method: 'POST', signal }),
    ).catch(() => undefined);
  }
  return withTimeLimit(`the ${action.tool} request`, SESSION_ACTION_LIMIT_MS, async (signal) => {
    const response = await apiFetch(`${baseUrl}/execute_tool`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ tool_name: action.tool, args: {} }),
      signal,
    });
    if (!response.ok) return false;
    const reply: unknown = await response.json();
    return (
      typeof reply === 'object' &&
      reply !== null &&
      (reply as { success?: unknown }).success === true
    );
  });
}
