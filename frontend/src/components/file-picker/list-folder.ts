import { withTimeLimit } from '../../lib/time-limit';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import type { FileEntry } from './picker-logic';

// A listing reads one folder on this machine; past this the agent is taken as stuck.
const LIST_FILES_DEADLINE_MS = 15_000;

export type Listing = { ok: true; path: string; items: FileEntry[] } | { ok: false; error: string };

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Lists a folder through the agent's LIST_FILES tool, so the picker shows exactly what the
 * agent can reach. Never rejects: a failure comes back as the text the picker shows.
 */
export async function listFolder(path: string): Promise<Listing> {
  try {
    return await withTimeLimit('the folder listing', LIST_FILES_DEADLINE_MS, async (signal) => {
      const response = await apiFetch(`${baseUrl}/execute_tool`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ tool_name: 'LIST_FILES', args: { path, show_hidden: false } }),
        signal,
      });
      if (!response.ok) return { ok: false, error: `Server error: ${String(response.status)}` };
      const reply = (await response.json()) as {
        success?: unknown;
        path?: unknown;
        items?: unknown;
        error?: unknown;
      };
      if (reply.success !== true) {
        const error = typeof reply.error === 'string' && reply.error !== '' ? reply.error : null;
        return { ok: false, error: error ?? 'Failed to list files' };
      }
      return {
        ok: true,
        path: typeof reply.path === 'string' ? reply.path : path,
        items: Array.isArray(reply.items) ? (reply.items as FileEntry[]) : [],
      };
    });
  } catch (error) {
    return { ok: false, error: `Connection error: ${messageOf(error)}` };
  }
}
