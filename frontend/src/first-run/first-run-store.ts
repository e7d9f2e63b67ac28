import { createStore } from '../lib/store';

export interface FirstRunState {
  /** The setup wizard is shown (until its done action). */
  wizard: boolean;
}

export const firstRunStore = createStore<FirstRunState>({ wizard: false });

export function closeWizard(): void {
  firstRunStore.set((s) => (s.wizard ? { ...s, wizard: false } : s));
}
