export const CONTAINER_TYPES = new Set(['container', 'column', 'row', 'stack', 'scrollable']);

const LABELS = [
  'Concept',
  'Research',
  'Chart',
  'Graph',
  'Table',
  'Doc',
  'Notes',
  'To-Do',
  'Chat',
  'Timeline',
  'Calendar',
  'Board',
  'List',
  'Recipe',
  'Dashboard',
  'Summary',
  'Comparison',
  'Map',
  'Card',
];
const LOWER_LABELS = new Set(LABELS.map((label) => label.toLowerCase()));

const BY_TYPE = new Map<string, string>(
  (
    [
      [['chart', 'bar_chart', 'line_chart', 'pie_chart', 'area_chart'], 'Chart'],
      [['table', 'data_table'], 'Table'],
      [['node_graph'], 'Graph'],
      [['todo_list', 'todo'], 'To-Do'],
      [['notes', 'journal'], 'Notes'],
      [['budget_tracker', 'live_sports'], 'Dashboard'],
      [['reading_list', 'bookmarks', 'contacts'], 'List'],
      [['kanban_board'], 'Board'],
      [['code_snippets', 'docs', 'whiteboard', 'accordion'], 'Doc'],
      [['calendar', 'calendar_view'], 'Calendar'],
      [['recipe_viewer'], 'Recipe'],
      [['llm_chat'], 'Chat'],
      [['diagram'], 'Concept'],
    ] as const
  ).flatMap(([types, label]) => types.map((type) => [type, label] as const)),
);

const ALIASES = new Map<string, string>([
  ['explainer', 'Concept'],
  ['explanation', 'Concept'],
  ['concept_card', 'Concept'],
  ['article', 'Doc'],
  ['document', 'Doc'],
  ['report', 'Doc'],
  ['text', 'Doc'],
  ['graph_view', 'Graph'],
  ['network', 'Graph'],
  ['todo list', 'To-Do'],
  ['tasks', 'To-Do'],
  ['checklist', 'To-Do'],
  ['data', 'Table'],
  ['references', 'Research'],
  ['sources', 'Research'],
  ['paper', 'Research'],
  ['conversation', 'Chat'],
  ['overview', 'Summary'],
  ['compare', 'Comparison'],
]);

/** Levels below a container searched for a typed node. */
const SEARCH_DEPTH = 6;

type NodeObject = Record<string, unknown>;

const asObject = (value: unknown): NodeObject | undefined =>
  typeof value === 'object' && value !== null ? (value as NodeObject) : undefined;

function kidsOf(node: NodeObject): unknown[] {
  if (Array.isArray(node.children)) return node.children;
  if (Array.isArray(node.components)) return node.components;
  return node.child === undefined ? [] : [node.child];
}

function searchLabel(node: NodeObject, levelsLeft: number): string | undefined {
  if (levelsLeft === 0) {
    return undefined;
  }
  for (const kid of kidsOf(node)) {
    const child = asObject(kid);
    if (!child) continue;
    const label = typeof child.type === 'string' ? BY_TYPE.get(child.type) : undefined;
    if (label) return label;
    const deeper = searchLabel(child, levelsLeft - 1);
    if (deeper) return deeper;
  }
  return undefined;
}

const titled = (type: string) =>
  type
    .replace(/_/g, ' ')
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');

/** The word in a widget's footer for its component. */
export function widgetFooterLabel(component: unknown): string {
  const node = asObject(component) ?? {};
  const card = typeof node.cardType === 'string' ? node.cardType : node.card_type;
  if (typeof card === 'string' && card.trim() !== '') {
    const lower = card.toLowerCase().trim();
    if (LOWER_LABELS.has(lower)) {
      return lower.charAt(0).toUpperCase() + lower.slice(1);
    }
    const alias = ALIASES.get(lower);
    if (alias) return alias;
  }
  const type = typeof node.type === 'string' ? node.type : '';
  const label = BY_TYPE.get(type);
  if (label) return label;
  if (CONTAINER_TYPES.has(type)) {
    return searchLabel(node, SEARCH_DEPTH) ?? 'Concept';
  }
  return type === '' ? 'Card' : titled(type);
}
