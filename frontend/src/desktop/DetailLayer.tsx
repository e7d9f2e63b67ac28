import { createElement, useEffect } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { BlurLayer } from '../ui/BlurLayer';
import { CloseButton } from '../ui/CloseButton';
import { closeDetailView, sendReply } from './detail-actions';
import { lookupDetailView } from './detail-registry';
import { desktopStore } from './desktop-store';
import { backdropBlurDrawn, closeUnderBlur, UNBLURRED_TINT } from './under-blur';

// Above the widgets and the chat bar, under the open view (which sits at 16, its `z-16`).
const BLUR_LEVEL = 15;

/**
 * The blur over the widgets while a detail view, the chat or the agents
 * dashboard is open (a tint where no blur is drawn; Escape closes what it lies
 * under), and the detail view itself: its registered component,
 * or an empty holder with a close button until the detail views land.
 */
export function DetailLayer() {
  const detail = useStore(desktopStore, (s) => s.detailView);
  const blurred = useStore(
    desktopStore,
    (s) => s.detailView !== null || s.overlays.revedEvev || s.overlays.agentsDashboard,
  );
  useEffect(() => {
    if (!blurred) return;
    const onKey = (event: KeyboardEvent) => {
      // A field that used the key itself (an edit box's cancel) keeps it.
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      if (closeUnderBlur()) event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [blurred]);
  const View = detail ? lookupDetailView(detail.kind) : undefined;
  const reply =
    detail?.props.showReplyOption === true
      ? (text: string) => {
          void sendReply(detail.component, text);
        }
      : undefined;

  return (
    <>
      {blurred && (
        <BlurLayer
          blur={20}
          background={backdropBlurDrawn() ? 'rgba(0,0,0,0.01)' : UNBLURRED_TINT}
          zIndex={BLUR_LEVEL}
        />
      )}
      {detail && (
        <div data-detail-view={detail.kind} className="absolute inset-0 z-16">
          <ErrorBoundary>
            {View ? (
              // The view comes from the registry, filled once when its area loads.
              createElement(View, {
                props: detail.props,
                onClose: closeDetailView,
                onSendReply: reply,
              })
            ) : (
              <CloseButton onClose={closeDetailView} size={32} className="absolute top-6 right-6" />
            )}
          </ErrorBoundary>
        </div>
      )}
    </>
  );
}
