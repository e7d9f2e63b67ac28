import { isPlainObject } from '../../../../lib/plain-object';
import { agentRequest, TASK_REQUEST_LIMIT_MS } from '../../agents-api';

/** What an import asks the agent to run. */
export interface PluginImport {
  name: string;
  source_path: string;
  command: string;
  args: string[];
}

/** The arguments text split at each single space, empty pieces dropped. */
export const splitArguments = (text: string): string[] =>
  text.split(' ').filter((piece) => piece !== '');

const runTool = (what: string, tool: string, args: object) =>
  agentRequest(
    what,
    '/execute_tool',
    { method: 'POST', body: { tool_name: tool, args } },
    TASK_REQUEST_LIMIT_MS,
  );

/**
 * Runs IMPORT_PLUGIN. Resolves with null when the plugin was added (a reply
 * without `success` counts as added), or with the text to show when it was
 * not. Rejects when no answer comes, or when the answer is not a JSON object.
 */
export async function importPlugin(plugin: PluginImport): Promise<string | null> {
  const response = await runTool('importing the plugin', 'IMPORT_PLUGIN', {
    name: plugin.name,
    source_path: plugin.source_path,
    command: plugin.command,
    args: plugin.args,
  });
  const reply: unknown = await response.json();
  // An empty message: the dialog shows its own words for an answer it cannot read.
  if (!isPlainObject(reply)) throw new Error('');
  // An error status is no success, whatever the body leaves out.
  if (reply.success === false || !response.ok) {
    return typeof reply.message === 'string' && reply.message !== ''
      ? reply.message
      : 'Failed to add plugin';
  }
  return null;
}

/** Runs DELETE_AGENT for the record `name`; the reply is not read. Rejects when no answer comes. */
export async function removePlugin(name: string): Promise<void> {
  await runTool('removing the plugin', 'DELETE_AGENT', { name });
}
