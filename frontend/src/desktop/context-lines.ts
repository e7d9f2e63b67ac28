import { cutText } from '../lib/cut-text';
import { setUiContext } from '../lib/ui-context';
import type { DetailRecord } from './detail-view';
import { desktopStore, type DesktopState } from './desktop-store';
import type { Widget } from './records';
import { SURFACE_IDS, type Overlays } from './surface-ids';

const MAX_CARDS = 8;
const TITLE_LIMIT = 60;
/** Surfaces that describe themselves, so the desktop leaves them out of its own line. */
const SELF_DESCRIBED = new Set(['revedEvev', 'browserApp', 'codeStudio', 'fileExplorer']);

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const quoted = (title: string) => `"${title}"`;

function describe(widget: Widget, c: Record<string, unknown>): string {
  const title = cutText(text(c.title) || widget.title, TITLE_LIMIT);
  if (c.type === 'weather') return 'weather';
  if (c.type === 'telepath_card') {
    if (c.layout === 'image_right')
      return `email from ${text(c.subtitle) || '?'}: ${quoted(title)}`;
    if (c.layout === 'profile_cover') return `news: ${quoted(title)}`;
    return `${text(c.layout) || 'card'}: ${quoted(title)}`;
  }
  const type = text(c.type);
  return title === '' ? type : `${type}: ${quoted(title)}`;
}

/** "Desktop cards: …" for the first eight widgets whose first component is an object. */
export function desktopCardsLine(widgets: readonly Widget[]): string | null {
  const cards: string[] = [];
  for (const widget of widgets) {
    if (cards.length === MAX_CARDS) break;
    const components = (widget.content as { components?: unknown } | null)?.components;
    const first: unknown = Array.isArray(components) ? components[0] : undefined;
    if (typeof first !== 'object' || first === null || Array.isArray(first)) continue;
    cards.push(describe(widget, first as Record<string, unknown>));
  }
  return cards.length === 0 ? null : `Desktop cards: ${cards.join(', ')}`;
}

/** What the open detail view shows, or null without one. */
export function telepathDetailLine(detail: DetailRecord | null): string | null {
  if (!detail) return null;
  const title = quoted(text(detail.props.title));
  if (detail.kind === 'WeatherDetail') return 'Reading the weather detail view';
  if (detail.kind === 'CommerceDetail') {
    const subtitle = text(detail.props.subtitle);
    return `Shopping a deal: ${title}${subtitle ? ` (${subtitle})` : ''}`;
  }
  const source = text(detail.props.source);
  return `Reading a detail view: ${title}${source ? ` (${source})` : ''}`;
}

/** "Also open: …" in the desktop's surface order, without the surfaces that describe themselves. */
export function openSurfacesLine(overlays: Overlays): string | null {
  const open = SURFACE_IDS.filter((id) => overlays[id] && !SELF_DESCRIBED.has(id));
  return open.length === 0 ? null : `Also open: ${open.join(', ')}`;
}

/**
 * Keeps the desktop's three context lines up to date while it is mounted:
 * renewed when the current workspace's widgets, the detail view or the
 * surface flags change. Returns the function that stops and removes them.
 */
export function followContextLines(): () => void {
  let last: [readonly Widget[] | undefined, DetailRecord | null, Overlays] | null = null;
  const renew = (s: DesktopState) => {
    const widgets = s.workspaces[s.current]?.widgets;
    if (last && last[0] === widgets && last[1] === s.detailView && last[2] === s.overlays) return;
    last = [widgets, s.detailView, s.overlays];
    setUiContext('desktopCards', desktopCardsLine(widgets ?? []));
    setUiContext('telepathDetail', telepathDetailLine(s.detailView));
    setUiContext('openSurfaces', openSurfacesLine(s.overlays));
  };
  renew(desktopStore.get());
  const stop = desktopStore.subscribe(() => {
    renew(desktopStore.get());
  });
  return () => {
    stop();
    for (const key of ['desktopCards', 'telepathDetail', 'openSurfaces']) setUiContext(key, null);
  };
}
