import type { ScheduleKind } from './agent-schedule';

/** A ready-made agent the editor offers for a new agent. */
export interface AgentTemplate {
  title: string;
  emoji: string;
  blurb: string;
  prompt: string;
  schedule: ScheduleKind;
  /** For a daily template, the time it runs. */
  dailyTime?: string;
  /** A tool is chosen when its lower-cased name contains one of these. */
  toolPatterns: readonly string[];
}

export const agentTemplates: readonly AgentTemplate[] = [
  {
    title: 'Morning Email Digest',
    emoji: '📬',
    blurb: 'Summarizes new email into a short daily briefing',
    prompt:
      'You are my personal email assistant. Check my recent emails, ignore obvious spam and newsletters I never open, and write a short digest: 1) anything urgent or needing a reply, 2) a one-line summary of everything else worth knowing. Keep the whole digest under 200 words. When done, call finish_task with the digest.',
    schedule: 'daily',
    dailyTime: '08:30',
    toolPatterns: ['email', 'gmail', 'mail', 'imap'],
  },
  {
    title: 'News Watcher',
    emoji: '📰',
    blurb: 'Fetches and summarizes news on topics you care about',
    prompt:
      "You are a news analyst. Search for today's most important news about technology and AI. Pick the 5 most significant stories, and for each write one sentence on what happened and one on why it matters. Skip duplicates and clickbait. When done, call finish_task with the briefing.",
    schedule: 'daily',
    dailyTime: '09:00',
    toolPatterns: ['news', 'search', 'web', 'browse', 'fetch'],
  },
  {
    title: 'System Health Reporter',
    emoji: '🩺',
    blurb: 'Keeps an eye on CPU, memory and disk',
    prompt:
      "You are a system monitor. Check the computer's CPU, memory, disk and battery status. If everything is normal, finish quietly with a one-line 'all good' summary. If something looks wrong (disk nearly full, sustained high CPU, low battery), send a notification explaining the problem in plain language. When done, call finish_task.",
    schedule: 'hourly',
    toolPatterns: ['system', 'cpu', 'memory', 'disk', 'health', 'battery', 'notif'],
  },
  {
    title: 'Research Assistant',
    emoji: '🔎',
    blurb: 'Digs into a question when you ask it to',
    prompt:
      'You are a thorough research assistant. When given a question, search the web from multiple angles, read the most credible sources, and produce a structured answer: a short direct answer first, then supporting details with sources. Say clearly when sources disagree or when you could not verify something. When done, call finish_task with the write-up.',
    schedule: 'manual',
    toolPatterns: ['search', 'web', 'browse', 'fetch', 'read'],
  },
];

/** Tools that act on the outside world in the user's name: they wait for approval by default. */
export const approvalToolPattern = /^(POST_|SEND_|DELETE_|PUBLISH_)/i;
