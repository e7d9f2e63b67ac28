import { useSyncExternalStore } from 'react';

/** A widget that the end-to-end suites place on the desktop: one that throws, or given content. */
export type ProbeWidget =
  | { id: string; kind: 'failing'; failure: string }
  | { id: string; kind: 'content'; content: unknown; widgetId: string | undefined };

let widgets: readonly ProbeWidget[] = [];
const subscribers = new Set<() => void>();

function add(widget: ProbeWidget): string {
  widgets = [...widgets, widget];
  for (const notify of subscribers) {
    notify();
  }
  return widget.id;
}

const nextId = () => `probe-${widgets.length + 1}`;

/** Places a widget that throws `failure` while rendering. */
export function addFailingWidget(failure: string): string {
  return add({ id: nextId(), kind: 'failing', failure });
}

/** Places a widget that draws `content` as generated content for `widgetId`. */
export function addContentWidget(content: unknown, widgetId?: string): string {
  return add({ id: nextId(), kind: 'content', content, widgetId });
}

function subscribe(notify: () => void): () => void {
  subscribers.add(notify);
  return () => {
    subscribers.delete(notify);
  };
}

/** The probe widgets placed so far, in order. */
export function useProbeWidgets(): readonly ProbeWidget[] {
  return useSyncExternalStore(subscribe, () => widgets);
}
