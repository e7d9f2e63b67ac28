const FENCE = /^\s{0,3}(```|~~~)/;

/**
 * A growing answer cut at blank lines outside fenced code, so that while it
 * streams only its last block is parsed again for each piece; the finished
 * answer is drawn whole.
 */
export function streamingBlocks(text: string): string[] {
  const blocks: string[] = [];
  let current: string[] = [];
  let fenced = false;
  for (const line of text.split('\n')) {
    if (FENCE.test(line)) fenced = !fenced;
    if (!fenced && line.trim() === '') {
      if (current.length > 0) blocks.push(current.join('\n'));
      current = [];
      continue;
    }
    current.push(line);
  }
  if (current.length > 0 || blocks.length === 0) blocks.push(current.join('\n'));
  return blocks;
}
