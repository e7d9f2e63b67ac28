/** The dashboard's templates, in the order of its tabs. */
export const TEMPLATE_NAMES = ['project', 'monitoring', 'study', 'fitness'] as const;
export type TemplateName = (typeof TEMPLATE_NAMES)[number];

/** Each template's four widget specs, in their order on the board. */
export const TEMPLATES: Readonly<Record<TemplateName, readonly Record<string, unknown>[]>> = {
  project: [
    { type: 'pomodoro', workMinutes: 25 },
    { type: 'todo_list', id: 'project' },
    { type: 'kanban_board', id: 'project' },
    { type: 'notes', id: 'project' },
  ],
  monitoring: [
    { type: 'live_clock', format: '24h' },
    {
      type: 'data_bound',
      dataSource: '/api/health',
      refreshMs: 10000,
      display: 'metric',
      label: 'System Health',
    },
    { type: 'live_weather', city: 'New York' },
    { type: 'live_stock', symbol: 'AAPL' },
  ],
  study: [
    { type: 'pomodoro', workMinutes: 25 },
    { type: 'notes', id: 'study' },
    { type: 'flashcards', cards: [] },
    { type: 'habit_tracker', habits: ['Read 30min', 'Practice', 'Review notes'] },
  ],
  fitness: [
    { type: 'live_timer', format: 'mm:ss', autoStart: false },
    { type: 'bmi_calculator' },
    { type: 'habit_tracker', habits: ['Workout', 'Stretch', 'Cardio', 'Hydrate'] },
    { type: 'breathing', pattern: '4-7-8' },
  ],
};

/** The template a spec names, or null for one that names none of them. */
export function knownTemplate(value: unknown): TemplateName | null {
  return TEMPLATE_NAMES.find((name) => name === value) ?? null;
}
