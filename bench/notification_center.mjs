// Opening the notification center to its first drawn frame: the time from the opening command
// (a probe of the test build, so the event stream's own delay is left out) to the animation
// frame after the first one whose DOM holds the center with its records. Figures: the first
// opening and the median of five more, with the stand-in's store holding 1,000 records (the
// center's feed loads the newest 50), then with all 1,000 in the feed (its bound).
//   unshare -n bash -c 'ip link set lo up; node bench/notification_center.mjs [chromium|webkit|both]'
//   AGENT_BIN, SHELL_BIN and FRONTEND_DIST as for the suites. Goal: Chromium ≤ 150 ms.
// Measured on the shared 8-core machine (load average about 20), in ms as first / median:
// Chromium 74 / 43 with the feed of 50, 61 / 48 with 1,000; WebKitGTK 316 / 92 and 110 / 155.
// At load average 24-29: Chromium 347 / 195 and 51 / 61; WebKitGTK 346 / 171 and 144 / 124.
// Then live notifications, posted to the agent as the shell forwards an application's (so the
// agent keeps them and marking one read succeeds), with the page's frame intervals while they
// arrive and for 2 s after, and the most toast nodes mounted at once (a frame sample): a burst
// of 50 a second for 10 s (the rate really sent is printed beside it) with the center closed,
// the same burst with the center open on its history, and a flood of 1,000 sent as fast as the
// agent takes them. Goal: no frame over 100 ms after each, five toasts at most; the load average
// is printed beside the figures (before and after the live phases). Measured (same machine, load
// average 24-29), worst frame during / after in ms, five toasts at most throughout:
//   Chromium   burst 467 / 183, center open 517 / 83, flood 267 / 433
//   WebKitGTK  burst 137 / 113, center open 298 / 146 (79 frames in 10 s), flood 282 / 324
// Before the feed and the toasts took each arrival alone, a flood held the real shell's page
// for 0.8-1.0 s at a time (worst frames 779 / 1038 ms at load 23).
import { sleep, waitFor } from "../tests/e2e/lib/harness.mjs";
import {
  overSocket,
  startRealDesktop,
} from "../tests/e2e/lib/real-desktop.mjs";
import { frameFigures, machineLoad } from "./lib/figures.mjs";
import { withChromiumDesktop } from "./lib/page-bench.mjs";

const which = process.argv[2] ?? "both";
const RECORDS = 1_000;
const REPEATS = 5;
const HOUR_AGO = Math.floor(Date.now() / 1000) - 3600;

// Old records (no toasts), newest last, as the store keeps them.
const records = Array.from({ length: RECORDS }, (_, i) => ({
  id: `r${i}`,
  title: `Notification ${i}`,
  body: `Something happened in application ${i % 17}; details follow in a second sentence.`,
  timestamp: HOUR_AGO + i,
  category: ["ai_insight", "ai_update", "system"][i % 3],
}));

// Page side: one opening, timed; resolves with milliseconds, after closing again.
function timeOpening() {
  return new Promise((resolve) => {
    const probes = window.__devodizProbes;
    const started = performance.now();
    probes.setNotificationCenter(true);
    const drawn = () => {
      const center = document.querySelector(
        '[data-testid="notification-center"]',
      );
      return (
        center !== null &&
        getComputedStyle(center).display !== "none" &&
        center.querySelector('[data-testid="history-record"]') !== null
      );
    };
    const tick = () => {
      if (!drawn()) {
        requestAnimationFrame(tick);
        return;
      }
      requestAnimationFrame(() => {
        const ms = performance.now() - started;
        probes.setNotificationCenter(false);
        setTimeout(() => resolve(ms), 100);
      });
    };
    requestAnimationFrame(tick);
  });
}

// Page side: samples every frame's interval and the toast nodes mounted, until told to stop.
function watchFrames() {
  const watch = { deltas: [], after: [], most: 0, ended: false, stop: false };
  window.__burstWatch = watch;
  let last = performance.now();
  const tick = (now) => {
    (watch.ended ? watch.after : watch.deltas).push(now - last);
    last = now;
    const mounted = document.querySelectorAll(
      '[data-testid="notification-toast"]',
    ).length;
    watch.most = Math.max(watch.most, mounted);
    if (!watch.stop) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
const markBurstEnd = () => {
  window.__burstWatch.ended = true;
};
function stopWatching() {
  const watch = window.__burstWatch;
  watch.stop = true;
  return { deltas: watch.deltas, after: watch.after, most: watch.most };
}

const BURST_PER_SECOND = 50;
const BURST_SECONDS = 10;

const FLOOD = 1_000;
/** Emits of the flood waiting on the stand-in at once. */
const FLOOD_IN_FLIGHT = 16;

const live = (tag, i) => ({
  id: `${tag}-${Date.now()}-${i}`,
  title: `Live ${i}`,
  body: "A burst of notifications from another application.",
  timestamp: Math.floor(Date.now() / 1000),
});

/** The page's frames while `send` runs and for 2 s after; the rate it sent at. */
async function framesWhile(exec, send) {
  await exec(watchFrames);
  const started = Date.now();
  const sent = await send();
  const seconds = (Date.now() - started) / 1000;
  await exec(markBurstEnd);
  await sleep(2_000);
  const { deltas, after, most } = await exec(stopWatching);
  return {
    sent,
    perSecond: +(sent / seconds).toFixed(1),
    during: frameFigures(deltas),
    after: frameFigures(after),
    mostToasts: most,
  };
}

/** 50 new notifications a second for 10 s through `emit`, on a schedule, not as fast as possible. */
function liveBurst(emit, exec, tag) {
  return framesWhile(exec, async () => {
    const started = Date.now();
    const total = BURST_PER_SECOND * BURST_SECONDS;
    for (let i = 0; i < total; i += 1) {
      const due = started + (i * 1000) / BURST_PER_SECOND;
      if (due > Date.now()) await sleep(due - Date.now());
      await emit(live(tag, i));
    }
    return total;
  });
}

/** 1,000 new notifications through `emit`, as fast as the stand-in takes them. */
function flood(emit, exec) {
  return framesWhile(exec, async () => {
    let next = 0;
    const sender = async () => {
      while (next < FLOOD) await emit(live("flood", next++));
    };
    await Promise.all(Array.from({ length: FLOOD_IN_FLIGHT }, sender));
    return FLOOD;
  });
}

/** Throws unless the agent took the notification. */
function accepted(status, body) {
  if (status !== 200)
    throw new Error(`the agent refused a notification: ${status} ${body}`);
}

const openCenter = () => window.__devodizProbes.setNotificationCenter(true);
const closeCenter = () => window.__devodizProbes.setNotificationCenter(false);

/** The three live phases, one after another, through `emit` and the page's `exec`. */
async function livePhases(emit, exec) {
  const burst = await liveBurst(emit, exec, "burst");
  await exec(openCenter);
  const burstCenterOpen = await liveBurst(emit, exec, "open");
  await exec(closeCenter);
  await sleep(1_000);
  return { burst, burstCenterOpen, flood: await flood(emit, exec) };
}

const load = () => machineLoad().split(" ")[0];

async function series(run) {
  const first = await run();
  const rest = [];
  for (let i = 0; i < REPEATS; i += 1) rest.push(await run());
  rest.sort((a, b) => a - b);
  return {
    first: +first.toFixed(1),
    median: +rest[Math.floor(REPEATS / 2)].toFixed(1),
  };
}

async function chromiumRun() {
  return withChromiumDesktop(
    "bench-notifications",
    '[data-testid="desktop"]',
    async ({ page, agent }) => {
      await waitFor(async () => (await agent.state()).event_streams === 1, {
        what: "events",
      });
      await sleep(1_000);
      const loaded = await series(() => page.evaluate(timeOpening));
      // The other 950 arrive live, so the center's feed holds all 1,000.
      for (const payload of records.slice(0, RECORDS - 50))
        await agent.emit("new_notification", payload);
      await sleep(1_000);
      const full = await series(() => page.evaluate(timeOpening));
      const before = load();
      const phases = await livePhases(
        async (payload) => {
          const res = await fetch(`${agent.url}/api/notifications/notify`, {
            method: "POST",
            body: JSON.stringify(payload),
          });
          accepted(res.status, await res.text());
        },
        (fn) => page.evaluate(fn),
      );
      return {
        store: RECORDS,
        feed50: loaded,
        feed1000: full,
        ...phases,
        load: { before, after: load() },
      };
    },
    { beforeLoad: (agent) => agent.control("notifications/seed", { records }) },
  );
}

async function webkitRun() {
  const desktop = await startRealDesktop("bench-notifications-shell");
  try {
    const { agent, session } = desktop;
    await waitFor(async () => (await agent.state()).event_streams === 1, {
      what: "events",
    });
    // The shell's page loaded its feeds before the store was filled: all arrive live.
    await agent.control("notifications/seed", { records });
    for (const payload of records.slice(RECORDS - 50))
      await agent.emit("new_notification", payload);
    await sleep(1_000);
    const fifty = await series(() => session.exec(timeOpening));
    for (const payload of records.slice(0, RECORDS - 50))
      await agent.emit("new_notification", payload);
    await sleep(1_500);
    const full = await series(() => session.exec(timeOpening));
    const before = load();
    const phases = await livePhases(
      async (payload) => {
        const { status, body } = await overSocket(
          agent.socketPath,
          "POST",
          "/api/notifications/notify",
          payload,
        );
        accepted(status, body);
      },
      (fn) => session.exec(fn),
    );
    return {
      store: RECORDS,
      feed50: fifty,
      feed1000: full,
      ...phases,
      load: { before, after: load() },
    };
  } finally {
    await desktop.stop();
  }
}

if (which !== "webkit")
  console.log("chromium", JSON.stringify(await chromiumRun()));
if (which !== "chromium")
  console.log("webkitgtk", JSON.stringify(await webkitRun()));
