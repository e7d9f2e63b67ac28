import type { MouseEvent } from 'react';
import { openExternalUrl } from '../../lib/url-policy';

/**
 * A click inside an article's body: a link never navigates the desktop page;
 * an outside address (http, https, mailto, tel) opens in the system browser,
 * any other opens nothing.
 */
export function openBodyLink(event: MouseEvent<HTMLElement>): void {
  const target = event.target instanceof Element ? event.target : null;
  const link = target?.closest('a');
  if (!link || !event.currentTarget.contains(link)) {
    return;
  }
  event.preventDefault();
  openExternalUrl(link.getAttribute('href'));
}
