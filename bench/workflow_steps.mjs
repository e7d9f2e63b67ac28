// A workflow of 200 steps in the steps editor, in Chromium (the interface's test build against a
// stand-in agent on a port of its own): the time from a click on "Move down" to the next frame
// that shows the swapped steps, and the same for "Undo" after a Copilot change.
//   node bench/workflow_steps.mjs
//   AGENT_BIN and FRONTEND_DIST (build/test/frontend-dist-e2e) as for the suites. Goal: ≤ 16 ms
//   each (the median of RUNS clicks is printed with the worst).
//
// Figures (headless Chromium, 1920×1080, the shared 8-core machine at load 40-50 while builds
// ran): before the rows were memoised, move median 112 ms (max 218); with them, move median
// 9.8 ms (max 46). Undo from 3 steps back to 200 (200 cards mounted anew): median 368-429 ms
// (max 690-830), goal not met.
// With unchanged steps kept as they were (a Copilot change or an Undo draws only the cards whose
// step changed), load 39-43: move median 11.2 ms (max 111); Undo of a one-step change of the
// 200, median 133 ms (max 296); Undo from 3 steps back to 200, median 751 ms (max 1676).
import { readFileSync } from 'node:fs';
import { waitFor } from '../tests/e2e/lib/harness.mjs';
import { withChromiumDesktop } from './lib/page-bench.mjs';

const STEPS = 200;
const RUNS = 9;

function chainGraph(name, count) {
  const nodes = [{ id: 't', type: 'trigger', position: { x: 300, y: 80 }, data: {} }];
  const edges = [];
  for (let i = 0; i < count; i += 1) {
    nodes.push({
      id: `s${i}`,
      type: 'human',
      position: { x: 300, y: 230 + 150 * i },
      data: { label: 'Ask me first', prompt: `Question ${i}?` },
    });
    const from = i === 0 ? 't' : `s${i - 1}`;
    edges.push({
      id: `e${i}`,
      source: from,
      target: `s${i}`,
      sourceHandle: i === 0 ? 'main' : 'approved',
      targetHandle: 'in',
    });
  }
  return { version: 2, id: '', name, nodes, edges };
}

// Page side: clicks the button found by `pick` and resolves with the ms to the frame after the
// change shows (`changed` holds).
function timeClick([pickSource, changedSource]) {
  const pick = new Function(`return (${pickSource})()`);
  const changed = new Function(`return (${changedSource})()`);
  return new Promise((resolve) => {
    const start = performance.now();
    pick().click();
    const check = () => {
      if (changed()) resolve(performance.now() - start);
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const result = await withChromiumDesktop(
  'bench-workflow-steps',
  '[data-testid="desktop"]',
  async ({ page, agent }) => {
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: 'events',
    });
    await page.evaluate(
      (draft) => window.__devodizProbes.showStepsEditor(null, draft),
      chainGraph('Long', STEPS),
    );
    await page.waitForFunction(
      (n) => document.querySelectorAll('[data-testid="steps-card"]').length === n,
      STEPS,
    );
    const firstId = () => document.querySelector('[data-testid="steps-card"]').dataset.stepId;

    const moves = [];
    for (let i = 0; i < RUNS; i += 1) {
      const before = await page.evaluate(firstId);
      moves.push(
        await page.evaluate(timeClick, [
          `() => document.querySelector('[data-testid="steps-card"] [aria-label="Move down"]')`,
          `() => document.querySelector('[data-testid="steps-card"]').dataset.stepId !== ${JSON.stringify(before)}`,
        ]),
      );
    }

    await page.getByRole('button', { name: 'Copilot' }).click();
    const undos = [];
    for (let i = 0; i < RUNS; i += 1) {
      await agent.route({
        method: 'POST',
        path: '/api/workflow-graphs/edit',
        json: { graph: chainGraph('Short', 3) },
      });
      await page.getByLabel('Change instruction').fill('shorter');
      await page.getByRole('button', { name: 'Apply change' }).click();
      await page.waitForFunction(
        () => document.querySelectorAll('[data-testid="steps-card"]').length === 3,
      );
      undos.push(
        await page.evaluate(timeClick, [
          `() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Undo')`,
          `() => document.querySelectorAll('[data-testid="steps-card"]').length === ${STEPS}`,
        ]),
      );
    }
    // The common case: the Copilot changed one step of the 200; Undo takes it back, and only
    // the cards whose step changed are drawn again.
    const edited = chainGraph('Long', STEPS);
    edited.nodes[1].data = { ...edited.nodes[1].data, prompt: 'Changed?' };
    const shows = (text) =>
      `() => [...document.querySelectorAll('textarea, input')].some((e) => e.value === ${JSON.stringify(text)})`;
    const oneStepUndos = [];
    for (let i = 0; i < RUNS; i += 1) {
      await agent.route({ method: 'POST', path: '/api/workflow-graphs/edit', json: { graph: edited } });
      await page.getByLabel('Change instruction').fill('change one');
      await page.getByRole('button', { name: 'Apply change' }).click();
      await page.waitForFunction(new Function(`return (${shows('Changed?')})()`));
      oneStepUndos.push(
        await page.evaluate(timeClick, [
          `() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Undo')`,
          `() => !(${shows('Changed?')})()`,
        ]),
      );
    }
    const figures = (values) => ({
      median: +median(values).toFixed(1),
      max: +Math.max(...values).toFixed(1),
    });
    return {
      steps: STEPS,
      moveMs: figures(moves),
      undoMs: figures(undos),
      oneStepUndoMs: figures(oneStepUndos),
      load: readFileSync('/proc/loadavg', 'ascii').split(' ').slice(0, 3).join(' '),
    };
  },
);
console.log('chromium', JSON.stringify(result));
