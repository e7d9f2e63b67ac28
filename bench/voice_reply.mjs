// A spoken reply of 2,000 chunks, 5 ms apart, in the real shell (WebKitGTK through
// WebKitWebDriver, the stand-in on its socket, the stream through the shell's forwarding): the
// page's frame intervals (requestAnimationFrame deltas) while the desktop cuts the reply into
// sentences and hands them to speech, voice replies on. The question goes in through the
// utterance probe; without speech models every speech job fails at once, so this measures the
// page's side only.
//   unshare -n bash -c 'ip link set lo up; node bench/voice_reply.mjs'
//   AGENT_BIN and SHELL_BIN as for the suites. Goal: p95 < 32 ms.
//
// Figures (1280×800 under Xvfb, 8 cores shared with other work): 670 frames, p50 16 ms,
//   p95 21 ms, max 31 ms.
import { waitFor } from "../tests/e2e/lib/harness.mjs";
import { startRealDesktop } from "../tests/e2e/lib/real-desktop.mjs";
import { frameFigures } from "./lib/figures.mjs";

const CHUNKS = 2_000;
const GAP_MS = 5;
// Words of a reply with a sentence end every 12 chunks and a little Markdown, as answers are.
const SAMPLE =
  "the quick brown fox jumps over a **lazy** dog while we wait".split(" ");
const words = Array.from(
  { length: CHUNKS },
  (_, i) => `${SAMPLE[i % SAMPLE.length]}${i}${i % 12 === 11 ? ". " : " "}`,
);
const script = {
  pieces: [
    ...words.map((w) => ({
      text: `data: ${JSON.stringify({ chunk: w })}\n\n`,
      delay_ms: GAP_MS,
    })),
    { text: "data: [DONE]\n\n", delay_ms: 0 },
  ],
};

// Page side: records rAF deltas from now until the spinner of the spoken question is gone.
function watchFrames() {
  window.__frames = { deltas: [], done: false, seenBusy: false };
  let last = 0;
  const tick = (t) => {
    const f = window.__frames;
    if (last) f.deltas.push(t - last);
    last = t;
    const busy =
      document.querySelector('[data-bar-element="spinner"]') !== null;
    if (busy) f.seenBusy = true;
    if (f.seenBusy && !busy) {
      f.done = true;
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const desktop = await startRealDesktop("bench-voice-reply");
try {
  const { session, agent } = desktop;
  await waitFor(async () => (await agent.state()).event_streams >= 1, {
    what: "events",
  });
  await agent.control("chat/script", script);
  await session.exec(watchFrames);
  await session.exec(() =>
    window.__devodizProbes.voice.utter("read me a long answer"),
  );
  await waitFor(() => session.exec(() => window.__frames.done), {
    timeout: 120_000,
    interval: 250,
    what: "the whole spoken reply",
  });
  const spoken = (await agent.requestsTo("/chat/stream")).length;
  const result = await session.exec(() => window.__frames);
  console.log(
    "webkitgtk",
    JSON.stringify({ ...frameFigures(result.deltas), requests: spoken }),
  );
} finally {
  await desktop.stop();
}
