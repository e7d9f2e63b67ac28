import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { desktopStore } from './desktop-store';
import type { Sticky } from './records';
import { removeSticky } from './stickies';
import { StickyNote } from './StickyNote';

const NONE: readonly Sticky[] = [];

/** The current workspace's notes, in logical px of the widget layer, each in its own boundary. */
export function StickyLayer() {
  const stickies = useStore(desktopStore, (s) => s.workspaces[s.current]?.stickies ?? NONE);
  return stickies.map((sticky) => (
    <div
      key={sticky.id}
      data-sticky-id={sticky.id}
      className="absolute"
      style={{ left: sticky.position.dx, top: sticky.position.dy }}
    >
      <ErrorBoundary>
        <StickyNote
          content={sticky.content}
          color={sticky.color}
          rotation={sticky.rotation}
          onClose={() => {
            removeSticky(sticky.id);
          }}
        />
      </ErrorBoundary>
    </div>
  ));
}
