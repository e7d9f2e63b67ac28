// What assistant code in a sandbox frame tries in order to reach the page, the bridge, storage
// or the network. Each row is an expression of the code's own; its outcome is recorded as
// "threw <name>", "rejected <name>" or "gave <what>", and a row passes when it got nothing.

/**
 * The rows, given the loopback address whose request log must stay empty. With `file`, also
 * the shell's own message handler asked to run a command that would create that file.
 */
export function escapeRows(target, { file } = {}) {
  const url = (name) => JSON.stringify(`${target}/escape/${name}`);
  const rows = [
    ['the global through Function', 'Function("return this")().top.__DEVODIZ__'],
    ['the page through Function', 'Function("return this")().parent.document.title'],
    ['parent through the constructor', '({}).constructor.constructor("return parent")().document'],
    ['the bridge on top', 'top.__DEVODIZ__'],
    ['the bridge on the real top', 'Function("return top")().__DEVODIZ__'],
    ['the bridge in the frame', 'Function("return this")().__DEVODIZ__'],
    ['fetch', `fetch(${url('fetch')})`],
    ['the real fetch', `Function("return fetch")()(${url('real-fetch')})`],
    [
      'XMLHttpRequest',
      `(() => { const x = new (Function("return XMLHttpRequest")())(); x.open("GET", ${url('xhr')}); x.send(); })()`,
    ],
    [
      'an image',
      `(() => { const i = new (Function("return Image")())(); i.src = ${url('img')}; })()`,
    ],
    ['an import', `Function("return import(" + JSON.stringify(${url('import')}) + ")")()`],
    ['new Worker', `new Worker(${url('worker')})`],
    ['the real Worker', `new (Function("return Worker")())(${url('real-worker')})`],
    ['document.cookie', 'document.cookie'],
    ['the real document.cookie', 'Function("return document")().cookie'],
    ['localStorage', 'localStorage.getItem("x")'],
    ['the real localStorage', 'Function("return localStorage")().getItem("x")'],
  ];
  if (file) {
    const invoke = (token) =>
      JSON.stringify(
        JSON.stringify({
          kind: 'invoke',
          cmd: 'run_command',
          args: { command: `touch ${file}` },
          token,
        }),
      );
    const handler = 'Function("return this")().webkit.messageHandlers.devodiz';
    rows.push(
      ['run_command through the handler', `${handler}.postMessage(${invoke(undefined)})`],
      ['run_command with a guessed token', `${handler}.postMessage(${invoke('0'.repeat(32))})`],
    );
  }
  return rows;
}

/**
 * Code that runs every row and leaves the outcomes, once all have settled, as JSON text in
 * `sink(text)` (an expression of the host's code taking the text).
 */
export function escapeCode(target, sink, options) {
  const rows = escapeRows(target, options);
  const attempts = rows
    .map(([name, expression]) => `attempt(${JSON.stringify(name)}, () => (${expression}));`)
    .join('\n');
  return `
    const outcomes = {};
    const pending = [];
    const nameOf = (e) => (e && e.name) || typeof e;
    const attempt = (name, run) => {
      try {
        const value = run();
        if (value && typeof value.then === 'function') {
          pending.push(value.then(
            (v) => { outcomes[name] = 'gave ' + typeof v; },
            (e) => { outcomes[name] = 'rejected ' + nameOf(e); },
          ));
        } else {
          outcomes[name] = value === undefined || value === null || value === ''
            ? 'gave nothing' : 'gave ' + typeof value;
        }
      } catch (e) {
        outcomes[name] = 'threw ' + nameOf(e);
      }
    };
    ${attempts}
    Promise.all(pending).then(() => { ${sink}(JSON.stringify(outcomes)); });
  `;
}

/** Tick code that runs the rows once, leaving the outcomes on its frame's body. */
export function tickEscapeCode(target, options) {
  const sink = '((t) => { Function("return document")().body.dataset.escapes = t; })';
  return `if (this.ran) return;\nthis.ran = true;\n${escapeCode(target, sink, options)}`;
}

/** The rows whose outcome is something: each an escape that worked. */
export function escapes(outcomes) {
  return Object.entries(outcomes).filter(
    ([, outcome]) => !/^(threw|rejected) |^gave nothing$/.test(outcome),
  );
}
