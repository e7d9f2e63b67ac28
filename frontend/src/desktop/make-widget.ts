import { nextId } from '../lib/next-id';
import { isCssColor, isDarkColor } from '../renderer/colors';
import type { Widget, Workspace } from './records';
import { CONTAINER_TYPES, widgetFooterLabel } from './widget-label';

const COMPACT_TYPES = new Set([
  'live_timer',
  'countdown',
  'clock',
  'live_clock',
  'pomodoro',
  'metronome',
  'calculator',
  'tip_calculator',
  'bmi_calculator',
  'quiz',
  'flashcards',
  'live_weather',
  'weather',
  'astronomy',
  'currency_converter',
  'converter',
  'contacts',
  'journal',
  'habit_tracker',
  'breathing',
  'dice_roller',
  'coin_flip',
  'color_picker',
  'password_generator',
]);
const CARD_TYPES = new Set(['news_card', 'telepath_card', 'weather']);

const CASCADE_START = 20;
const CASCADE_STEP = 30;

type Sizing = Pick<
  Widget,
  | 'colSpan'
  | 'showClose'
  | 'bgColor'
  | 'padding'
  | 'dynamicHeight'
  | 'dynamicWidth'
  | 'overrideHeight'
  | 'footerType'
>;

// Rules in order; a component that cannot be read keeps what was reached.
function sizingOf(content: unknown, sizing: Sizing): void {
  const components = (content as { components?: unknown } | null)?.components;
  if (!Array.isArray(components) || components.length === 0) return;
  const first: unknown = components[0];
  if (typeof first !== 'object' || first === null) return;
  const c = first as Record<string, unknown>;
  const type = typeof c.type === 'string' ? c.type : '';
  if (CONTAINER_TYPES.has(type)) sizing.colSpan = 2;
  if (type === 'calendar' || type === 'calendar_view') sizing.colSpan = 2;
  if (type === 'node_graph') sizing.colSpan = 3;
  const compact = COMPACT_TYPES.has(type);
  const card = CARD_TYPES.has(type);
  const resume = c.layout === 'resume';
  if (compact) sizing.padding = '0';
  if (resume) sizing.overrideHeight = 600;
  if (card) {
    sizing.showClose = false;
    sizing.padding = '0';
    sizing.bgColor = 'transparent';
    sizing.dynamicWidth = false;
  }
  if (!compact && !card && !resume) sizing.footerType = widgetFooterLabel(c);
  // A span below 1 counts as 1: it would otherwise be placed without a cell or a width.
  if (typeof c.colSpan === 'number') sizing.colSpan = Math.max(1, Math.trunc(c.colSpan));
  if (c.dynamicHeight !== undefined && c.dynamicHeight !== null) {
    sizing.dynamicHeight = c.dynamicHeight === true;
  }
  if (c.dynamicWidth !== undefined && c.dynamicWidth !== null) {
    sizing.dynamicWidth = c.dynamicWidth === true;
  }
  if (typeof c.height === 'number') {
    sizing.overrideHeight = c.height;
    sizing.dynamicHeight = false;
  }
  // Only a colour and nothing more becomes the frame's background.
  if (typeof c.bgColor === 'string' && isCssColor(c.bgColor.trim()) && !isDarkColor(c.bgColor)) {
    sizing.bgColor = c.bgColor.trim();
  }
}

/**
 * The record of a new widget for `workspace` (the caller appends it and sets
 * `windowCreationCount` to its `animationIndex`): span, size, padding,
 * colours and footer from its first component, placed at the cascade point.
 */
export function makeWidget(
  workspace: Workspace,
  title: string,
  content: unknown,
  introOver: boolean,
): Widget {
  const sizing: Sizing = {
    colSpan: 1,
    showClose: true,
    bgColor: null,
    padding: null,
    dynamicHeight: true,
    dynamicWidth: true,
    overrideHeight: null,
    footerType: null,
  };
  try {
    sizingOf(content, sizing);
  } catch {
    // A getter that throws, say: the values reached so far stand.
  }
  const cascade = CASCADE_START + CASCADE_STEP * workspace.widgets.length;
  return {
    id: nextId(),
    title,
    position: { dx: cascade, dy: cascade },
    content,
    animationIndex: workspace.windowCreationCount + 1,
    alignRight: false,
    ...sizing,
    isVisible: introOver,
    slideOutX: 0,
  };
}
