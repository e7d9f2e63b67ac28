/** Marks a default that is a new empty array for every node. */
const FRESH_ARRAY = Symbol('fresh array');

/** A default field value: a fresh empty array per node, or a plain value. */
type DefaultValue = string | number | boolean | typeof FRESH_ARRAY;

interface DefaultRule {
  types: readonly string[];
  fields: Readonly<Record<string, DefaultValue>>;
  /** Per field, the other names a type's component reads first; one with a value blocks the default. */
  alternatives?: Readonly<Record<string, readonly string[]>>;
}

const MEDIA = ['image', 'video', 'video_player', 'audio', 'audio_player', 'iframe', 'webview'];

const RULES: readonly DefaultRule[] = [
  { types: ['text'], fields: { content: '' } },
  {
    types: ['button'],
    fields: { label: 'Button' },
    alternatives: { label: ['text', 'content'] },
  },
  {
    types: [...MEDIA, 'browser', 'pdf_viewer', 'pdf'],
    fields: { url: '' },
    alternatives: { url: ['src'] },
  },
  {
    types: ['link', 'hyperlink', 'anchor'],
    fields: { url: '' },
    alternatives: { url: ['href'] },
  },
  { types: ['map', 'map_view', 'qr_code', 'barcode'], fields: { url: '' } },
  { types: ['gauge'], fields: { value: 0, max: 100 } },
  {
    types: ['progress', 'progress_circle', 'circular_gauge', 'knob', 'dial'],
    fields: { value: 0 },
  },
  { types: ['chart'], fields: { subtype: 'line', data: FRESH_ARRAY } },
  {
    types: ['input_text', 'text_field', 'text_input'],
    fields: { placeholder: '' },
    alternatives: { placeholder: ['hint'] },
  },
  {
    types: ['search_input', 'search', 'search_bar'],
    fields: { placeholder: 'Search...' },
    alternatives: { placeholder: ['hint'] },
  },
  { types: ['slider', 'range'], fields: { value: 0, min: 0, max: 100 } },
  { types: ['toggle', 'switch', 'checkbox'], fields: { value: false } },
  {
    types: ['dropdown', 'select', 'picker', 'radio', 'radio_group', 'toggle_button_group'],
    fields: { options: FRESH_ARRAY },
  },
  {
    types: ['chip', 'chip_group', 'chips'],
    fields: { options: FRESH_ARRAY },
    alternatives: { options: ['chips', 'children'] },
  },
  {
    types: ['segmented_control', 'segmented', 'button_group'],
    fields: { options: FRESH_ARRAY },
    alternatives: { options: ['segments'] },
  },
  { types: ['tab_bar', 'tabs', 'tab_view'], fields: { tabs: FRESH_ARRAY } },
  { types: ['stepper', 'number_input', 'counter'], fields: { value: 0, min: 0, max: 999 } },
  {
    types: ['rating', 'star_rating', 'stars'],
    fields: { value: 0, max: 5 },
    alternatives: { max: ['count'] },
  },
  {
    types: ['accordion', 'expandable', 'expansion_tile', 'collapsible'],
    fields: { sections: FRESH_ARRAY },
    // The one-section form (a title with a child or content) stands for the list.
    alternatives: { sections: ['items', 'children', 'title', 'child', 'content'] },
  },
  { types: ['list_tile', 'list_item'], fields: { title: '' } },
  { types: ['avatar', 'user_avatar'], fields: { name: '' } },
  { types: ['badge', 'count_badge'], fields: { count: 0 }, alternatives: { count: ['value'] } },
  {
    types: ['tooltip'],
    fields: { message: '' },
    alternatives: { message: ['tooltip', 'text'] },
  },
  {
    types: ['alert', 'banner', 'info_card', 'status_card'],
    fields: { message: '' },
    alternatives: { message: ['content', 'body'] },
  },
  {
    types: [
      'date_input',
      'date_picker',
      'time_input',
      'time_picker',
      'stat',
      'metric',
      'key_value',
    ],
    fields: { value: '' },
  },
  { types: ['color_picker', 'color_input'], fields: { value: '#000000' } },
  { types: ['file_input', 'file_upload'], fields: { accept: '' } },
  {
    types: ['breadcrumbs', 'breadcrumb', 'tree_view', 'tree', 'timeline'],
    fields: { items: FRESH_ARRAY },
  },
  {
    types: ['carousel', 'image_gallery'],
    fields: { items: FRESH_ARRAY },
    alternatives: { items: ['children'] },
  },
  {
    types: ['pagination', 'pager'],
    fields: { page: 1, total: 1 },
    alternatives: { page: ['current'], total: ['count'] },
  },
  { types: ['calendar', 'month_view'], fields: { date: '' } },
  {
    types: ['code_block', 'code_snippet'],
    fields: { code: '' },
    alternatives: { code: ['content', 'value'] },
  },
  { types: ['tag'], fields: { label: '' }, alternatives: { label: ['text', 'value'] } },
];

const BY_TYPE = new Map<string, DefaultRule>(
  RULES.flatMap((rule) => rule.types.map((type) => [type, rule] as const)),
);

const given = (node: Record<string, unknown>, field: string) =>
  node[field] !== undefined && node[field] !== null;

/**
 * Fills the defaults of `type` into `node` (a copy the caller owns): only
 * where the field is absent or null and none of its other names has a value.
 */
export function applyNodeDefaults(type: string, node: Record<string, unknown>): void {
  const rule = BY_TYPE.get(type);
  if (!rule) {
    return;
  }
  for (const [field, value] of Object.entries(rule.fields)) {
    const others = rule.alternatives?.[field] ?? [];
    if (given(node, field) || others.some((other) => given(node, other))) {
      continue;
    }
    node[field] = value === FRESH_ARRAY ? [] : value;
  }
}
