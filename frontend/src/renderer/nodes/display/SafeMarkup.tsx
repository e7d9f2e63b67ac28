import { useMemo, type CSSProperties, type MouseEvent } from 'react';
import { sanitizeSvg } from '../../../lib/sanitize';
import { openExternalUrl } from '../../../lib/url-policy';

export interface SafeMarkupProps {
  /** Assistant SVG markup; cleaned before it is inserted. */
  markup: string;
  style?: CSSProperties;
}

function linkTarget(target: EventTarget | null): string | null | undefined {
  const link = target instanceof Element ? target.closest('a') : null;
  if (!link) {
    return undefined;
  }
  return link.getAttribute('href') ?? link.getAttribute('xlink:href');
}

// A link inside the drawing never navigates the desktop page: an outside URL
// goes to the system's browser, anything else does nothing.
function keepPageInPlace(event: MouseEvent) {
  const href = linkTarget(event.target);
  if (href === undefined) {
    return;
  }
  event.preventDefault();
  openExternalUrl(href);
}

/** Assistant SVG drawn in a box, cleaned of anything that could run or navigate. */
export function SafeMarkup({ markup, style }: SafeMarkupProps) {
  const html = useMemo(() => sanitizeSvg(markup), [markup]);
  return (
    <div
      data-testid="safe-markup"
      style={style}
      onClick={keepPageInPlace}
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}
