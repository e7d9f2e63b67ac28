// Timing what a user waits for in a Chromium page: from a key pressed into a real field (or a
// request the page sends) to the DOM showing the awaited result, laid out ("work", the
// time the page spent before it could draw it), and to the animation frame after the first one
// that holds it ("frame", which adds the wait for the display's next frame).
//
// What is awaited is described as data, so the page needs no code of the benchmark's:
//   {selector, count}         that many elements match
//   {selector, text}          the first match's textContent is exactly this
//   {selector, lastIncludes}  the last match's textContent holds this
// with `field` and `value` when the typed field must hold that value as well.
import { sleep } from '../../tests/e2e/lib/harness.mjs';
import { spread } from './figures.mjs';

/** No awaited result takes longer than this to show, even on a loaded machine. */
const SHOWN_LIMIT_MS = 15_000;
/** A person's pause between two keys: each keystroke's work ends before the next key. */
const KEY_GAP_MS = 60;

// Page side: defines `window.__benchArm(want, start)`, which watches for `want` from `start`: a
// performance.now() time, or the name of the event ("keydown", "click") whose next one starts.
function installWatch(limitMs) {
  if (window.__benchArm) return;
  const holds = ({ field, value, shown }) => {
    if (field !== undefined && document.querySelector(field)?.value !== value) return false;
    const found = document.querySelectorAll(shown.selector);
    if (shown.count !== undefined) return found.length === shown.count;
    if (shown.text !== undefined) return found[0]?.textContent === shown.text;
    return found.length > 0 && found[found.length - 1].textContent.includes(shown.lastIncludes);
  };
  const describe = ({ field, shown }) => {
    const found = document.querySelectorAll(shown.selector);
    return JSON.stringify({
      value: field === undefined ? undefined : document.querySelector(field)?.value,
      matches: found.length,
      first: found[0]?.textContent.slice(0, 80),
      last: found[found.length - 1]?.textContent.slice(0, 80),
    });
  };
  window.__benchArm = (want, start = 'keydown') => {
    const startEvent = typeof start === 'string' ? start : null;
    const watch = { start: startEvent === null ? start : null, work: null };
    let settle;
    let fail;
    watch.done = new Promise((resolve, reject) => {
      settle = resolve;
      fail = reject;
    });
    let inFrame = false;
    let polling = true;
    const observer = new MutationObserver(() => check());
    const onStart = (event) => {
      if (watch.start === null) watch.start = event.timeStamp;
    };
    // The field's value changes with no mutation of the DOM: look again once the input's
    // handlers, and the renders they ran at once, are done.
    const onInput = () => setTimeout(check, 0);
    const stop = () => {
      polling = false;
      observer.disconnect();
      if (startEvent !== null) window.removeEventListener(startEvent, onStart, true);
      window.removeEventListener('input', onInput, true);
      clearTimeout(timer);
    };
    const check = () => {
      if (watch.start === null || watch.work !== null || !holds(want)) return;
      // Style and layout of what changed, as the coming frame does them.
      void document.body.offsetHeight;
      watch.work = performance.now() - watch.start;
      stop();
      const after = () => settle({ work: watch.work, frame: performance.now() - watch.start });
      // Found in a frame's callback: that frame holds it. Else the next frame does.
      requestAnimationFrame(inFrame ? after : () => requestAnimationFrame(after));
    };
    const poll = () => {
      if (!polling) return;
      inFrame = true;
      check();
      inFrame = false;
      requestAnimationFrame(poll);
    };
    const timer = setTimeout(() => {
      stop();
      fail(new Error(`not shown within ${limitMs} ms: ${JSON.stringify(want)}; ${describe(want)}`));
    }, limitMs);
    observer.observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });
    if (startEvent !== null) window.addEventListener(startEvent, onStart, true);
    window.addEventListener('input', onInput, true);
    requestAnimationFrame(poll);
    window.__benchWatch = watch;
    return true;
  };
}

/** Readies `page` for the timings below (again after a navigation). */
export const installPageTiming = (page) => page.evaluate(installWatch, SHOWN_LIMIT_MS);

/**
 * Presses `keys` one by one into the focused field `field` (a selector), each a character or
 * "Backspace", and times each until the page shows `expect(value)` for the field's new value.
 * Resolves with [{key, value, work, frame}] (ms).
 */
export async function timeKeystrokes(page, { field, keys, expect }) {
  await installPageTiming(page);
  let value = await page.$eval(field, (input) => input.value);
  const times = [];
  for (const key of keys) {
    value = key === 'Backspace' ? value.slice(0, -1) : value + key;
    await page.evaluate((want) => window.__benchArm(want), { field, value, shown: expect(value) });
    await page.keyboard.press(key);
    const { work, frame } = await page.evaluate(() => window.__benchWatch.done);
    times.push({ key, value, work, frame });
    await sleep(KEY_GAP_MS);
  }
  return times;
}

/**
 * Times from the page sending `request` ({url, body}: a POST of JSON, such as a stand-in's
 * control that emits an event) until it shows `shown`: {work, frame} (ms).
 */
export async function timeRequestUntilShown(page, request, shown) {
  await installPageTiming(page);
  return page.evaluate(
    async ({ request: { url, body }, shown: want }) => {
      window.__benchArm({ shown: want }, performance.now());
      const watch = window.__benchWatch;
      const sent = await fetch(url, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body),
      });
      if (!sent.ok) throw new Error(`${url}: ${sent.status}`);
      return watch.done;
    },
    { request, shown },
  );
}

/**
 * Clicks `target` (a selector) as a person would and times it until the page shows `shown`:
 * {work, frame} (ms) from the click event.
 */
export async function timeClickUntilShown(page, target, shown) {
  await installPageTiming(page);
  await page.evaluate((want) => window.__benchArm(want, 'click'), { shown });
  await page.click(target);
  return page.evaluate(() => window.__benchWatch.done);
}

/** A {work, frame} timing to 0.01 ms. */
export const rounded = ({ work, frame }) => ({ work: +work.toFixed(2), frame: +frame.toFixed(2) });

/**
 * `rounds` times: `text` typed key by key into the focused `field`, then erased with as many
 * Backspaces, each keystroke timed as timeKeystrokes does. Resolves with every keystroke.
 */
export async function typeAndErase(page, { field, text, rounds, expect }) {
  const keys = [];
  for (let round = 0; round < rounds; round += 1) {
    const typed = [...text, ...Array.from(text, () => 'Backspace')];
    keys.push(...(await timeKeystrokes(page, { field, keys: typed, expect })));
  }
  return keys;
}

/** The keystrokes' figures: work and frame spreads, and the slowest key with what it showed. */
export function keystrokeFigures(keys, shownFor) {
  const worst = keys.reduce((a, b) => (b.work > a.work ? b : a));
  return {
    keystrokeWorkMs: spread(keys.map((k) => k.work)),
    keystrokeFrameMs: spread(keys.map((k) => k.frame)),
    worstKey: { value: worst.value, shown: shownFor(worst.value), ms: +worst.work.toFixed(2) },
  };
}
