import { baseUrl } from './api-base';
import { apiFetch } from './api-fetch';

/**
 * Asks the agent to run a tool. Resolves with the reply object (its `success`
 * tells whether the tool worked), or with null on an error status, a reply that
 * is not JSON, or an unreachable agent; never rejects.
 */
export async function executeTool(
  toolName: string,
  args: Record<string, unknown> = {},
): Promise<Record<string, unknown> | null> {
  try {
    const response = await apiFetch(`${baseUrl}/execute_tool`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ tool_name: toolName, args }),
    });
    if (!response.ok) {
      return null;
    }
    return (await response.json()) as Record<string, unknown>;
  } catch {
    return null;
  }
}
