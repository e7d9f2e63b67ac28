import type { FrameRun, FrameRunContext } from '../sandbox/frame-program';

/** The part of d3 the host uses. */
interface D3Selection {
  append: (name: string) => D3Selection;
  attr: (name: string, value: string | number) => D3Selection;
  style: (name: string, value: string) => D3Selection;
}
interface D3Library {
  select: (node: Element) => D3Selection;
}

/**
 * The d3 host's steps inside its sandbox frame (self-contained: see frame-program.ts). The
 * container is emptied and given an SVG element of its size (640 × 420 where it has none),
 * then the script runs with `d3`, `svg` (the selection of that element), `width`, `height` and
 * `data`. Failures are shown and reported as the host's texts say.
 */
export function runD3Script(context: FrameRunContext, input: unknown): FrameRun {
  const { container, report, show, describe } = context;
  const given = input as { script?: unknown; data?: unknown } | null;
  const idle: FrameRun = { stop: () => undefined };
  if (typeof given?.script !== 'string' || given.script === '') {
    return idle;
  }
  const d3 = context.library as D3Library;
  container.replaceChildren();
  const width = container.clientWidth || 640;
  const height = container.clientHeight || 420;
  const svg = d3
    .select(container)
    .append('svg')
    .attr('width', width)
    .attr('height', height)
    .attr('viewBox', `0 0 ${width} ${height}`)
    .style('width', '100%')
    .style('height', '100%');
  const script = context.compileSandboxed(given.script, ['d3', 'svg', 'width', 'height', 'data']);
  if (!script) {
    show('syntax');
    return idle;
  }
  try {
    script(d3, svg, width, height, given.data);
    context.drawn();
  } catch (error) {
    console.error('[d3] script error:', error);
    show('failed');
    report('d3 script error: ' + describe(error));
  }
  // The drawing stays until the next run empties the container.
  return idle;
}
