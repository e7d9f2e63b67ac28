// The keep-alive marker, in the two spellings the agent writes; any other
// spacing is an ordinary line.
const HEARTBEATS = ['"type": "heartbeat"', '"type":"heartbeat"'];

/**
 * Cuts decoded stream text into event lines: text up to each line feed,
 * trimmed; empty and keep-alive lines are dropped. What follows the last line
 * feed stays in `rest` for the next read.
 */
export function takeEventLines(buffer: string): { lines: string[]; rest: string } {
  const parts = buffer.split('\n');
  const rest = parts.pop() ?? '';
  const lines = parts
    .map((part) => part.trim())
    .filter((line) => line !== '' && !HEARTBEATS.some((marker) => line.includes(marker)));
  return { lines, rest };
}
