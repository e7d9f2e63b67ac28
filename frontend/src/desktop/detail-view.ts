import insightPicture from './assets/insight-picture.svg';

/** The detail views the desktop opens over a tapped widget. */
export type DetailKind =
  | 'WeatherDetail'
  | 'CalendarDetail'
  | 'RemindersDetail'
  | 'PlacesDetail'
  | 'CommerceDetail'
  | 'CardDetail';

/** An open detail view: its kind, the inputs taken from the widget's first component. */
export interface DetailRecord {
  kind: DetailKind;
  props: Readonly<Record<string, unknown>>;
  /** The component it was made from (a reply reads its addressing fields). */
  component: Readonly<Record<string, unknown>>;
}

const COMMERCE = new Set(['offer', 'deal', 'cart']);

// A field's value, or `fallback` when it is absent or null.
const or = (value: unknown, fallback: unknown) => value ?? fallback;

/** The card concept fields shared by the cover and reply cards. */
const concept = (c: Record<string, unknown>) => ({
  conceptTitle: c.summary_heading,
  conceptBody: c.summary_body,
  contentHash: c.content_hash,
  conceptPending: c.summary_pending === true,
});

/**
 * The detail view of a widget's content: the first matching row for its first
 * component, or null when that is not an object or matches no row.
 */
export function detailFor(content: unknown): DetailRecord | null {
  const components = (content as { components?: unknown } | null)?.components;
  const first: unknown = Array.isArray(components) ? components[0] : undefined;
  if (typeof first !== 'object' || first === null || Array.isArray(first)) return null;
  const c = first as Record<string, unknown>;
  const make = (kind: DetailKind, props: Record<string, unknown>): DetailRecord => ({
    kind,
    props,
    component: c,
  });
  const layout = c.layout;
  if (c.type === 'weather') return make('WeatherDetail', { city: c.city });
  if (layout === 'calendar') return make('CalendarDetail', { events: c.content });
  if (layout === 'todo') return make('RemindersDetail', { title: c.title, subtitle: c.subtitle });
  if (layout === 'discover') return make('PlacesDetail', { title: c.title, subtitle: c.subtitle });
  if (typeof layout === 'string' && COMMERCE.has(layout)) {
    return make('CommerceDetail', {
      title: or(c.title, 'Shop this deal'),
      subtitle: or(c.subtitle, ''),
      image: or(c.image, ''),
      merchant: c.merchant,
      productId: c.product_id,
    });
  }
  if (layout === 'profile_cover') {
    return make('CardDetail', {
      title: or(c.title, 'Details'),
      imageUrl: or(c.image, ''),
      source: or(c.source, 'News'),
      body: or(c.body, 'No content.'),
      ...concept(c),
    });
  }
  if (c.summary_heading !== undefined && c.summary_heading !== null && layout !== 'image_right') {
    return make('CardDetail', {
      title: c.summary_heading,
      imageUrl: or(c.image, insightPicture),
      source: 'AI Insight',
      body: or(c.summary_body, 'No detail available.'),
      conceptTitle: 'Type',
      conceptBody: 'Strategic Analysis',
    });
  }
  if (layout === 'image_right') {
    return make('CardDetail', {
      title: or(c.title, 'Email'),
      imageUrl: or(c.image, ''),
      source: or(c.subtitle, 'Email'),
      body: or(c.body, 'No content.'),
      footerLabel: 'Email',
      ...concept(c),
      showReplyOption: true,
    });
  }
  return null;
}

/** The body of a typed reply to the email card `component`. */
export function replyBody(component: Readonly<Record<string, unknown>>, text: string) {
  return {
    threadId: or(component.id, 'unknown_thread'),
    replyBody: text,
    to: or(component.reply_to, or(component.subtitle, '')),
    subject: or(component.original_subject, or(component.title, 'No Subject')),
  };
}
