import { isPlainObject } from '../../../../lib/plain-object';
import type { AgentRecord } from '../../agent-records';
import { textsOf } from './specialized-agent';

export interface ToolDetail {
  name: string;
  description: string;
}

/** Where an agent's tools come from: one record of GET /api/agents. */
export interface ToolProvider {
  name: string;
  kind: 'Plugin' | 'MCP Server';
  tools: readonly string[];
  toolDetails: readonly ToolDetail[];
}

function detailsOf(record: AgentRecord, tools: readonly string[]): ToolDetail[] {
  if (!Array.isArray(record.tool_details)) {
    return tools.map((name) => ({ name, description: '' }));
  }
  return record.tool_details.flatMap((detail: unknown) =>
    isPlainObject(detail) && typeof detail.name === 'string'
      ? [
          {
            name: detail.name,
            description: typeof detail.description === 'string' ? detail.description : '',
          },
        ]
      : [],
  );
}

/**
 * The tool providers of the records: an "external" record is an MCP server,
 * any other a plugin; its tools are `tools`, else `capabilities`. Records
 * without a text name and providers without tools are left out, and so is
 * every tool that is not a text.
 */
export function toolProviders(records: readonly AgentRecord[]): ToolProvider[] {
  return records.flatMap((record) => {
    if (typeof record.name !== 'string') return [];
    const source = Array.isArray(record.tools) ? record.tools : record.capabilities;
    const tools = textsOf(source);
    if (tools.length === 0) return [];
    return [
      {
        name: record.name,
        kind: String(record.type) === 'external' ? 'MCP Server' : 'Plugin',
        tools,
        toolDetails: detailsOf(record, tools),
      } satisfies ToolProvider,
    ];
  });
}
