// Terminal sessions of the real shell as a page sees them: a tap on "pty://output" installed in
// the page, the shell's resident memory, and the expected checksum of a byte stream.
import { readFileSync } from 'node:fs';

/**
 * Installs `window.__ptyTap` in the page: for session `id` it counts and hashes (FNV-1a, 32 bit,
 * over the UTF-16 code units, in order) every character between an STX and the next ETX, and
 * keeps the time of the last event that held "y" and how many characters had come by its end
 * (`received`, `receivedAtLastY`), and logs each event's time (of the machine's clock, which
 * the test shares) with the count so far (`log`, the first entries only). Resolves once the
 * listener is in place.
 */
export function installTap(session, id) {
  return session.exec(
    async (sessionId, logEntries) => {
      const tap = {
        state: 0, // 0: before STX, 1: counting, 2: after ETX
        count: 0,
        hash: 0x811c9dc5,
        events: 0,
        largest: 0,
        text: '',
        lastY: 0,
        received: 0,
        receivedAtLastY: 0,
        startedAt: 0,
        endedAt: 0,
        log: [],
      };
      window.__ptyTap = tap;
      await window.__DEVODIZ__.event.listen('pty://output', (ev) => {
        if (ev.payload.id !== sessionId) return;
        const data = ev.payload.data;
        tap.events += 1;
        tap.largest = Math.max(tap.largest, data.length);
        tap.received += data.length;
        if (data.includes('y')) {
          tap.lastY = Date.now();
          tap.receivedAtLastY = tap.received;
        }
        if (tap.state !== 1) tap.text = (tap.text + data).slice(-4_000);
        let h = tap.hash;
        let state = tap.state;
        let count = tap.count;
        for (let i = 0; i < data.length; i += 1) {
          const c = data.charCodeAt(i);
          if (state === 1) {
            if (c === 3) {
              state = 2;
              tap.endedAt = Date.now();
            } else {
              h = Math.imul(h ^ c, 16777619);
              count += 1;
            }
          } else if (state === 0 && c === 2) {
            state = 1;
            tap.startedAt = Date.now();
          }
        }
        tap.hash = h >>> 0;
        tap.state = state;
        tap.count = count;
        if (tap.log.length < logEntries) tap.log.push([Date.now(), count]);
      });
    },
    id,
    TAP_LOG_ENTRIES,
  );
}

/** Far more events than any flood here sends (200 MiB came in about 400). */
const TAP_LOG_ENTRIES = 10_000;

/** How many counted characters arrived in events run from `from` to `until` (ms). */
export function countBetween(tap, from, until) {
  const before = (time) => tap.log.findLast(([at]) => at < time)?.[1] ?? 0;
  return before(until) - before(from);
}

/** The tap's figures (without the text). */
export function readTap(session) {
  return session.exec(() => {
    const { text, ...rest } = window.__ptyTap;
    return { ...rest, tail: text };
  });
}

/** FNV-1a over `repeat` copies of `unit`, as the tap computes it. */
export function expectedHash(unit, repeat) {
  let h = 0x811c9dc5;
  for (let r = 0; r < repeat; r += 1) {
    for (let i = 0; i < unit.length; i += 1) h = Math.imul(h ^ unit.charCodeAt(i), 16777619);
  }
  return h >>> 0;
}

/** Resident memory of `pid` in bytes, from /proc. */
export function residentBytes(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+)/m.exec(status)?.[1] ?? 0) * 1024;
}

/** Calls a command in the page and answers { value } or { error }. */
export function settle(session, cmd, args) {
  return session.exec(
    (c, a) =>
      window.__DEVODIZ__.invoke(c, a).then(
        (value) => ({ value }),
        (error) => ({ error: String(error) }),
      ),
    cmd,
    args,
  );
}
