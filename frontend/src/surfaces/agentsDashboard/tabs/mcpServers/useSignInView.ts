import { useEffect, useRef, type RefObject } from 'react';
import { withTimeLimit } from '../../../../lib/time-limit';
import {
  closeBrowserView,
  createBrowserView,
  setBrowserViewBounds,
  showBrowserView,
  type ViewBounds,
} from '../../../../platform/browser-views';

/** The label of the connectors' sign-in view. */
export const OAUTH_VIEW_LABEL = 'tarni-browser-oauth';

/**
 * How long the native side may take to open the sign-in view. Past it the
 * view is closed and the modal keeps its spinner and its link to the system
 * browser, the way the sign-in goes outside the application.
 */
export const BROWSER_CREATE_LIMIT_MS = 15_000;

/** A sign-in the agent asked for. */
export interface SignInRequest {
  server: string;
  url: string;
}

function measure(element: HTMLElement | null): ViewBounds | undefined {
  if (!element) return undefined;
  const rect = element.getBoundingClientRect();
  if (rect.width <= 0 || rect.height <= 0) return undefined;
  return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
}

// Only web pages load in the sign-in view; anything else (a script or file address) stays out.
function isWebPage(url: string): boolean {
  try {
    const { protocol } = new URL(url);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

const ignore = () => undefined;

/**
 * Lays the native sign-in view over `body` for `request`: on the next frame,
 * unless the request changed meanwhile, it is created at the body's rectangle
 * and shown (hidden while `covered`), then follows window and body resizes.
 * A new request replaces the view's page; closing is the caller's.
 */
export function useSignInView(
  request: SignInRequest | null,
  body: RefObject<HTMLElement | null>,
  covered: boolean,
): void {
  const open = useRef(false);
  const coveredNow = useRef(covered);
  const latest = useRef(request);

  useEffect(() => {
    coveredNow.current = covered;
    if (open.current) showBrowserView(OAUTH_VIEW_LABEL, !covered).catch(ignore);
  }, [covered]);

  useEffect(() => {
    latest.current = request;
    if (!request) {
      open.current = false;
      return;
    }
    // One per request: a measurement or an opening that ends after the request changed is dropped.
    const run = { cancelled: false };
    const replaced = () => run.cancelled;
    let stopWatching = ignore;
    const frame = requestAnimationFrame(() => {
      const bounds = measure(body.current);
      if (run.cancelled || !bounds || !isWebPage(request.url)) return;
      void (async () => {
        try {
          await withTimeLimit('opening the sign-in view', BROWSER_CREATE_LIMIT_MS, () =>
            createBrowserView(OAUTH_VIEW_LABEL, request.url, bounds),
          );
        } catch (error) {
          console.error('[McpDirectory] sign-in view failed:', error);
          closeBrowserView(OAUTH_VIEW_LABEL).catch(ignore);
          return;
        }
        if (run.cancelled) {
          // Closed while it opened: the close came first, so this view would outlive it.
          if (latest.current === null) closeBrowserView(OAUTH_VIEW_LABEL).catch(ignore);
          return;
        }
        open.current = true;
        await showBrowserView(OAUTH_VIEW_LABEL, !coveredNow.current).catch(ignore);
        const follow = () => {
          const next = measure(body.current);
          if (next) setBrowserViewBounds(OAUTH_VIEW_LABEL, next).catch(ignore);
        };
        window.addEventListener('resize', follow);
        const observer =
          typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(follow);
        if (body.current) observer?.observe(body.current);
        stopWatching = () => {
          window.removeEventListener('resize', follow);
          observer?.disconnect();
        };
        // The request may have changed while the view was being shown.
        if (replaced()) stopWatching();
      })();
    });
    return () => {
      run.cancelled = true;
      cancelAnimationFrame(frame);
      stopWatching();
    };
  }, [request, body]);
}
