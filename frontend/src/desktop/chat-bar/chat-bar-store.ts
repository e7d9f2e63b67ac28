import { createStore } from '../../lib/store';

export interface ChatBarState {
  /** The input's text. */
  input: string;
  focused: boolean;
  /** A request of the bar runs; the first question to end clears it. */
  loading: boolean;
}

export const chatBarStore = createStore<ChatBarState>({
  input: '',
  focused: false,
  loading: false,
});

export function setChatInput(input: string): void {
  chatBarStore.set((s) => ({ ...s, input }));
}

export function setChatFocused(focused: boolean): void {
  chatBarStore.set((s) => ({ ...s, focused }));
}

export function setChatLoading(loading: boolean): void {
  chatBarStore.set((s) => ({ ...s, loading }));
}

/** The bar is expanded while the input has focus or holds text. */
export const isExpanded = (s: ChatBarState) => s.focused || s.input !== '';
