import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { loadHighlighter } from '../components/markdown/highlighter';
import { registerProbe } from '../lib/probe-registry';
import { GeneratedContent } from './GeneratedContent';

let bench: Root | undefined;

/**
 * Draws `content` as a widget's generated content in a page-wide box of its
 * own, synchronously (validation, render and commit), and returns the time
 * that took in milliseconds. A later call re-renders the same tree.
 */
function benchRender(content: unknown): number {
  if (!bench) {
    const host = document.createElement('div');
    host.dataset.testid = 'renderer-bench';
    host.style.cssText = 'position:fixed;inset:0;overflow:auto;background:#fff;z-index:1';
    document.body.append(host);
    bench = createRoot(host);
  }
  const root = bench;
  const start = performance.now();
  flushSync(() => {
    root.render(<GeneratedContent data={content} widgetId="bench" />);
  });
  return performance.now() - start;
}

// Renders content in a box of its own and returns the milliseconds it took (content).
registerProbe('renderer', 'benchRender', benchRender);
// Loads the code highlighter's chunk; resolves when it is in.
registerProbe('renderer', 'loadHighlighter', loadHighlighter);
