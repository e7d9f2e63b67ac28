import { useSyncExternalStore } from 'react';

/** A widget that the end-to-end suite places on the desktop to watch a failure being contained. */
export interface ProbeWidget {
  id: string;
  /** The text of the error it throws while rendering. */
  failure: string;
}

let widgets: readonly ProbeWidget[] = [];
const subscribers = new Set<() => void>();

/** Places a widget that throws `failure` while rendering. */
export function addFailingWidget(failure: string): string {
  const id = `probe-${widgets.length + 1}`;
  widgets = [...widgets, { id, failure }];
  for (const notify of subscribers) {
    notify();
  }
  return id;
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
