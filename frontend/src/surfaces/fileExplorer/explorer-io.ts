import { withTimeLimit } from '../../lib/time-limit';
import { isPlainObject } from '../../lib/plain-object';
import { baseUrl } from '../../platform/api-base';
import { apiFetch } from '../../platform/api-fetch';
import { isInApp } from '../../platform/bridge';
import {
  copyPath,
  createFolder,
  readDirDetailed,
  removePath,
  renamePath,
} from '../../platform/local-files';
import { readItems, type FileItem } from './explorer-model';

// A listing, search or file operation the agent has not answered by then is
// reported as a connection error rather than leaving "Loading…" up for good.
const TOOL_DEADLINE_MS = 15_000;

export type ToolAnswer =
  | { kind: 'reply'; body: Record<string, unknown> }
  | { kind: 'status'; status: number }
  | { kind: 'failed'; error: string };

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** POST /execute_tool with its deadline: the reply object, the failure status, or the error. */
export async function callTool(
  toolName: string,
  args: Record<string, unknown>,
): Promise<ToolAnswer> {
  try {
    return await withTimeLimit(`The agent's ${toolName}`, TOOL_DEADLINE_MS, async (signal) => {
      const response = await apiFetch(`${baseUrl}/execute_tool`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ tool_name: toolName, args }),
        signal,
      });
      if (!response.ok) return { kind: 'status', status: response.status };
      const body: unknown = await response.json();
      return { kind: 'reply', body: isPlainObject(body) ? body : {} };
    });
  } catch (error) {
    return { kind: 'failed', error: errorText(error) };
  }
}

export type Listing =
  | { kind: 'folder'; path: string; items: FileItem[] }
  | { kind: 'matches'; items: FileItem[] }
  | { kind: 'error'; error: string };

const visible = (items: FileItem[], showHidden: boolean) =>
  showHidden ? items : items.filter((item) => !item.name.startsWith('.'));

/** Lists a folder on this machine; `path` is already resolved. */
export async function listLocal(path: string, showHidden: boolean): Promise<Listing> {
  try {
    const entries = await readDirDetailed(path);
    return { kind: 'folder', path, items: visible(readItems(entries), showHidden) };
  } catch (error) {
    return { kind: 'error', error: `Failed to read directory: ${errorText(error)}` };
  }
}

/** Lists a path through the agent (`search` false) or searches for a text under `current`. */
export async function listOrSearchRemote(
  text: string,
  search: boolean,
  current: string,
  showHidden: boolean,
): Promise<Listing> {
  const answer = search
    ? await callTool('SEARCH_FILES', { query: text, path: current })
    : await callTool('LIST_FILES', { path: text, show_hidden: showHidden });
  if (answer.kind === 'status') return { kind: 'error', error: `Server error: ${answer.status}` };
  if (answer.kind === 'failed')
    return { kind: 'error', error: `Connection error: ${answer.error}` };
  const { body } = answer;
  if (body.success !== true) {
    return {
      kind: 'error',
      error:
        typeof body.error === 'string' && body.error ? body.error : 'Failed to list/search files',
    };
  }
  const items = readItems(body.items);
  if (search) return { kind: 'matches', items };
  return { kind: 'folder', path: typeof body.path === 'string' ? body.path : text, items };
}

export type FileOp =
  | { tool: 'CREATE_FOLDER'; args: { path: string } }
  | { tool: 'DELETE_FILE'; args: { path: string } }
  | { tool: 'MOVE_FILE'; args: { source: string; destination: string } }
  | { tool: 'COPY_FILE'; args: { source: string; destination: string } };

/** What an operation ended with: success, and the toast to show (none for a refusal status). */
export interface OpOutcome {
  ok: boolean;
  toast: { text: string; error: boolean } | null;
}

function runLocal(op: FileOp): Promise<void> {
  switch (op.tool) {
    case 'CREATE_FOLDER':
      return createFolder(op.args.path);
    case 'DELETE_FILE':
      return removePath(op.args.path);
    case 'MOVE_FILE':
      return renamePath(op.args.source, op.args.destination);
    case 'COPY_FILE':
      return copyPath(op.args.source, op.args.destination);
  }
}

/** Runs one file operation: on this machine inside the application, else through the agent. */
export async function performFileOp(op: FileOp): Promise<OpOutcome> {
  if (isInApp()) {
    try {
      await runLocal(op);
      return { ok: true, toast: { text: 'Operation successful', error: false } };
    } catch (error) {
      return { ok: false, toast: { text: `Error: ${errorText(error)}`, error: true } };
    }
  }
  const answer = await callTool(op.tool, op.args);
  if (answer.kind === 'status') return { ok: false, toast: null };
  if (answer.kind === 'failed') {
    return { ok: false, toast: { text: `Error: ${answer.error}`, error: true } };
  }
  const { body } = answer;
  if (body.success === true) {
    const message = typeof body.message === 'string' && body.message ? body.message : null;
    return { ok: true, toast: { text: message ?? 'Operation successful', error: false } };
  }
  const error = typeof body.error === 'string' && body.error ? body.error : 'Failed';
  return { ok: false, toast: { text: error, error: true } };
}

// The popup shows five lines: a longer answer is cut before it reaches the view.
const LENS_TEXT_LIMIT = 4000;

/** The first lines of a file for the hover popup; null when refused or failed. */
export async function readFileContext(path: string): Promise<string | null> {
  const answer = await callTool('READ_FILE_CONTEXT', { path, lines: 10 });
  if (answer.kind !== 'reply' || answer.body.success !== true) return null;
  const { content } = answer.body;
  if (typeof content !== 'string' || content === '') return 'No content';
  return content.slice(0, LENS_TEXT_LIMIT);
}
