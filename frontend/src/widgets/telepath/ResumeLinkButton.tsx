import type { ReactNode } from 'react';
import { isOutsideUrl, openExternalUrl } from '../../lib/url-policy';

export interface ResumeLinkButtonProps {
  url: string;
  children: ReactNode;
}

/**
 * One résumé link: an icon and its label, underlined under the pointer. It
 * opens outside the desktop (new window, no referrer) and only for an http,
 * https, mailto or tel address; the desktop page itself never follows it.
 */
export function ResumeLinkButton({ url, children }: ResumeLinkButtonProps) {
  return (
    <a
      data-testid="resume-link"
      // Only an outside address is a real link, so no other can be followed by any means.
      href={isOutsideUrl(url) ? url : undefined}
      rel="noreferrer noopener"
      target="_blank"
      // Its colour and plain text come from the page's base style for links.
      className="inline-flex cursor-pointer items-center gap-1 hover:underline"
      onClick={(event) => {
        event.preventDefault();
        openExternalUrl(url);
      }}
    >
      {children}
    </a>
  );
}
