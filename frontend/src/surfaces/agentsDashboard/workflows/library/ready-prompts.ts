/** The ready-made prompts under the composer: a chip each, which fills the box. */
export const READY_PROMPTS: readonly { icon: string; label: string; prompt: string }[] = [
  {
    icon: '📰',
    label: 'Morning news brief',
    prompt:
      "Every morning at 9:00, research today's top technology news and send me a short summary",
  },
  {
    icon: '📥',
    label: 'Watch my inbox',
    prompt: 'Every 30 minutes, check my unread emails and summarize anything important',
  },
  {
    icon: '🩺',
    label: 'System health check',
    prompt:
      "Every hour, check my computer's CPU, memory and disk usage and warn me if anything looks wrong",
  },
  {
    icon: '📝',
    label: 'Weekly report',
    prompt:
      'Every Friday at 17:00, draft a status report of what happened this week and ask me before sending it anywhere',
  },
];

export const COMPOSER_PLACEHOLDER =
  'Describe what should happen… e.g. "every morning at 9, research AI news and send me a summary"';

export const COMPOSE_FAILED =
  "Couldn't draft that — try rewording it, or start from scratch below.";
