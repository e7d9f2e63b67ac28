// A specialized agent's task thread of 2,000 messages (500 turns: the task or a follow-up, a
// tool call, its result, and an answer in Markdown; 1,000 of them shown) in the task chat, in
// Chromium (the interface's test build against the stand-in agent, which answers the thread as
// scripted): the time from the page asking the stand-in to emit the task's `thread_update` to
// the conversation redrawn with the new answer at its end, laid out ("work") and to the frame
// after it ("frame"); each round's thread has one answer more. Also the opening of the task
// (the click on its row to the last answer drawn) and, with the thread shown, a follow-up
// typed key by key into the message field.
//   unshare -n bash -c 'ip link set lo up; node bench/task_thread.mjs [ROUNDS]'
//   AGENT_BIN and FRONTEND_DIST as for the suites. Goal: frame ≤ 100 ms per update.
// Prints one JSON line: the figures and the load average before and after.
// Measured on the shared 8-core machine (load average 21-31), medians of three runs alternating
// the interface before and after the conversation drew only its new rows, in ms: update work
// 180 → 119 median, 400 → 181 p95; update frame 223 → 140 median; a key typed beside the thread
// 56.1 → 8.2 median, 361 → 32 worst; the opening about 4 s either way. Frames: as in
// agents_dashboard.mjs.
import { spread } from './lib/figures.mjs';
import { benchDashboard } from './lib/page-bench.mjs';
import {
  rounded,
  timeClickUntilShown,
  timeKeystrokes,
  timeRequestUntilShown,
} from './lib/page-timing.mjs';

const ROUNDS = Number(process.argv[2] ?? 10);
const MESSAGES = 2_000;
const AGENT = 'bench-agent';
const TASK = 'task-bench';
const THREAD_PATH = `/api/specialized-agents/${AGENT}/history/${TASK}`;
const FOLLOW_UP = 'and the weekend';

const answer = (n) =>
  `Here is **summary ${n}** of what changed:\n\n` +
  `- three new issues, one of them marked \`urgent\`\n- two merged changes\n` +
  `- the release notes, updated\n\nI sent it to the team; say if it should go elsewhere.`;
// Turn n: what the user asked, the tool the agent ran, what it returned, and the answer.
const turn = (n) => [
  { role: 'user', content: n === 0 ? 'Watch the tracker and report' : `And now item ${n}?` },
  {
    role: 'assistant',
    content: '',
    tool_calls: [{ type: 'function', function: { name: 'list_issues' } }],
  },
  { role: 'tool', content: `${n} results` },
  { role: 'assistant', content: answer(n) },
];
const thread = (messages) => ({
  thread_id: TASK,
  status: 'completed',
  iteration: 3,
  plan: [],
  messages: Array.from({ length: messages / 4 }, (_, n) => turn(n)).flat(),
});

const CONVERSATION = '[data-testid="task-conversation"] [data-role]';
const lastAnswer = (messages) => ({
  selector: CONVERSATION,
  lastIncludes: `summary ${messages / 4 - 1} of`,
});

await benchDashboard(
  'bench-task-thread',
  async ({ page, agent }) => {
    await page.click('[data-testid="agents-dashboard"] nav button[aria-label="Agents"]');
    await page.getByRole('button', { name: 'Open Chat' }).click();
    await page.waitForSelector(`[data-task-id="${TASK}"] button`);
    await agent.route({ method: 'GET', path: THREAD_PATH, json: thread(MESSAGES) });
    const opening = await timeClickUntilShown(
      page,
      `[data-task-id="${TASK}"] button`,
      lastAnswer(MESSAGES),
    );

    const updates = [];
    for (let round = 1; round <= ROUNDS; round += 1) {
      // The thread grows by one turn (its shown follow-up and answer) each round.
      const messages = MESSAGES + 4 * round;
      await agent.route({ method: 'GET', path: THREAD_PATH, json: thread(messages) });
      updates.push(
        await timeRequestUntilShown(
          page,
          {
            url: `${agent.url}/_test/emit`,
            body: { type: 'thread_update', payload: { thread_id: TASK } },
          },
          lastAnswer(messages),
        ),
      );
    }

    await page.click('input[aria-label="Message"]');
    const typed = await timeKeystrokes(page, {
      field: 'input[aria-label="Message"]',
      keys: [...FOLLOW_UP.replaceAll(' ', '')],
      expect: () => lastAnswer(MESSAGES + 4 * ROUNDS),
    });
    return {
      messages: MESSAGES,
      shown: MESSAGES / 2,
      rounds: ROUNDS,
      openMs: rounded(opening),
      updateFrameMs: spread(updates.map((u) => u.frame)),
      updateWorkMs: spread(updates.map((u) => u.work)),
      keystrokeWorkMs: spread(typed.map((k) => k.work)),
      keystrokeFrameMs: spread(typed.map((k) => k.frame)),
    };
  },
  {
    beforeLoad: async (agent) => {
      await agent.control('agents', {
        agents: [],
        specialized: [
          {
            id: AGENT,
            name: 'Tracker Watcher',
            prompt: 'Watch the tracker and report what changed.',
            schedule: 'hourly',
            allowed_tools: ['list_issues'],
          },
        ],
      });
      await agent.route({
        method: 'GET',
        path: `/api/specialized-agents/${AGENT}/history`,
        json: {
          sessions: [
            {
              session_id: TASK,
              title: 'Watch the tracker and report',
              status: 'completed',
              updated_at: Date.now() / 1000,
            },
          ],
        },
        times: 100,
      });
    },
  },
);
