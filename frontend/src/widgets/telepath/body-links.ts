import type { MouseEvent } from 'react';
import { guardLinkClick } from '../../lib/url-policy';

/**
 * A click of any button inside an article's body: a link never navigates the
 * desktop page; an outside address (http, https, mailto, tel) opens in the
 * system browser on a primary or middle click, any other opens nothing.
 */
export function openBodyLink(event: MouseEvent<HTMLElement>): void {
  const target = event.target instanceof Element ? event.target : null;
  const link = target?.closest('a');
  if (!link || !event.currentTarget.contains(link)) {
    return;
  }
  guardLinkClick(event, link.getAttribute('href'));
}
