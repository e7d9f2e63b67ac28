import { useState } from 'react';
import { ErrorBoundary } from '../../components/ErrorBoundary';
import { PtyTerminalView } from '../../components/terminal/PtyTerminalView';
import { studioSessionId } from '../../components/terminal/session-ids';
import { cdLine } from './cd-line';

export interface TerminalPaneProps {
  /** The project folder when the pane was created; the shell starts there. */
  root: string;
  shown: boolean;
}

const PANE_FONT_SIZE = 12.5;
const PANE_SCROLLBACK = 8000;

/** A live shell in the project folder, under the editor; hiding keeps it. */
export function TerminalPane({ root, shown }: TerminalPaneProps) {
  const [sessionId] = useState(studioSessionId);
  const [startInput] = useState(() => cdLine(root));
  return (
    <div
      className={`h-[210px] shrink-0 bg-[#111] px-2 pt-1 ${shown ? '' : 'hidden'}`}
      data-testid="terminal-pane"
    >
      <ErrorBoundary>
        <PtyTerminalView
          sessionId={sessionId}
          active={shown}
          fontSize={PANE_FONT_SIZE}
          scrollback={PANE_SCROLLBACK}
          startInput={startInput}
        />
      </ErrorBoundary>
    </div>
  );
}
