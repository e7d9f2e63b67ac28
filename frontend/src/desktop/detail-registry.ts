import type { ComponentType } from 'react';
import type { DetailKind } from './detail-view';

/** What every detail view is given: its inputs, a close action and, for a reply card, a send. */
export interface DetailViewProps {
  props: Readonly<Record<string, unknown>>;
  onClose: () => void;
  onSendReply?: ((text: string) => void) | undefined;
}

const views = new Map<DetailKind, ComponentType<DetailViewProps>>();

/** Registers the component of one detail view, once, when its area loads. */
export function registerDetailView(kind: DetailKind, view: ComponentType<DetailViewProps>): void {
  views.set(kind, view);
}

export function lookupDetailView(kind: DetailKind): ComponentType<DetailViewProps> | undefined {
  return views.get(kind);
}
