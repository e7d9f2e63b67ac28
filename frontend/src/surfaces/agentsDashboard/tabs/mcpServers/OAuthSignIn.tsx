import { ExternalLink, Loader2, ShieldCheck, X } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { desktopStore } from '../../../../desktop/desktop-store';
import { useStore } from '../../../../lib/store';
import { openExternalUrl } from '../../../../lib/url-policy';
import { closeBrowserView } from '../../../../platform/browser-views';
import { getStateClient } from '../../../../platform/state-client';
import { Dialog } from '../../../../ui/Dialog';
import { readConnectorEvent } from './agent-events';
import { capitalise } from './catalog';
import { dashboardCovered } from './covered';
import { cancelSignIn } from './mcp-api';
import { OAUTH_VIEW_LABEL, useSignInView, type SignInRequest } from './useSignInView';

const ignore = () => undefined;

/**
 * The sign-in a connector asks for, shown in the application: a modal whose
 * body holds the provider's page in a native view. It closes itself on the
 * agent's outcome for its server; Cancel, or leaving the directory, closes it
 * and tells the agent.
 */
export function OAuthSignIn() {
  const [request, setRequest] = useState<SignInRequest | null>(null);
  const current = useRef<SignInRequest | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const covered = useStore(desktopStore, dashboardCovered);
  useSignInView(request, body, covered);

  const replace = useCallback((next: SignInRequest | null) => {
    current.current = next;
    setRequest(next);
  }, []);

  useEffect(() => {
    const stop = getStateClient().onEvent((event) => {
      const connector = readConnectorEvent(event);
      if (!connector) return;
      if (connector.type === 'OAUTH_AUTHORIZE') {
        replace({ server: connector.server, url: connector.url });
      } else if (connector.server === current.current?.server) {
        closeBrowserView(OAUTH_VIEW_LABEL).catch(ignore);
        replace(null);
      }
    });
    return () => {
      stop();
      closeBrowserView(OAUTH_VIEW_LABEL).catch(ignore);
      const left = current.current;
      if (left) void cancelSignIn(left.server);
    };
  }, [replace]);

  const cancel = () => {
    const left = current.current;
    closeBrowserView(OAUTH_VIEW_LABEL).catch(ignore);
    if (left) void cancelSignIn(left.server);
    replace(null);
  };

  return (
    <Dialog
      open={request !== null}
      onClose={cancel}
      closeOnBackdrop={false}
      label="Sign in"
      // 900 px square, within the dialog's own 90 % of the viewport so nothing of it is cut.
      className="flex h-[min(900px,90vh)] w-[min(900px,90vw)] flex-col overflow-hidden rounded-lg bg-white shadow-xl"
    >
      {request && (
        <div data-testid="oauth-sign-in" className="flex h-full flex-col">
          <header className="flex h-[52px] shrink-0 items-center gap-2 border-b border-black/10 px-4">
            <ShieldCheck size={18} className="text-blue" aria-hidden="true" />
            <h3 className="m-0 flex-1 text-[15px] font-bold text-ink">{`Sign in to ${capitalise(request.server)}`}</h3>
            <button
              type="button"
              title="Cancel"
              aria-label="Cancel"
              onClick={cancel}
              className="flex h-7 w-7 cursor-pointer items-center justify-center rounded-sm border-none bg-transparent text-grey hover:bg-black/5"
            >
              <X size={16} aria-hidden="true" />
            </button>
          </header>
          <div
            ref={body}
            data-testid="oauth-body"
            className="relative flex flex-1 flex-col items-center justify-center gap-3 bg-[#1C1C1E] text-sm text-white/70"
          >
            <Loader2 size={24} className="animate-spin" aria-hidden="true" />
            Loading sign-in…
          </div>
          <footer className="flex h-11 shrink-0 items-center justify-between gap-3 border-t border-black/10 px-4 text-xs text-grey">
            <span>Complete the login above — this window closes automatically when connected.</span>
            <button
              type="button"
              onClick={() => {
                openExternalUrl(request.url);
              }}
              className="inline-flex cursor-pointer items-center gap-1 border-none bg-transparent p-0 text-xs font-semibold text-blue"
            >
              Trouble signing in? Open in your browser <ExternalLink size={12} aria-hidden="true" />
            </button>
          </footer>
        </div>
      )}
    </Dialog>
  );
}
