import { useLayoutEffect, useMemo, useRef, type CSSProperties, type MouseEvent } from 'react';
import { sanitizeSvg } from '../../../lib/sanitize';
import { guardLinkClick } from '../../../lib/url-policy';

export interface SafeMarkupProps {
  /** Assistant SVG markup; cleaned before it is inserted. */
  markup: string;
  /** Classes of the box, beside its own. */
  className?: string;
  /** The box's values that come with the node (its size, its background). */
  style?: CSSProperties;
}

// The link under a click inside the drawing: the event is retargeted to the
// shadow host on its way out, so the path is read, not the target.
function linkInPath(event: MouseEvent): string | null | undefined {
  for (const target of event.nativeEvent.composedPath()) {
    if (target instanceof Element && target.localName === 'a') {
      return target.getAttribute('href') ?? target.getAttribute('xlink:href');
    }
  }
  return undefined;
}

function keepPageInPlace(event: MouseEvent) {
  const href = linkInPath(event);
  if (href !== undefined) {
    guardLinkClick(event, href);
  }
}

/**
 * Assistant SVG drawn in a box, cleaned of anything that could run, fetch or
 * navigate. The drawing lives in a shadow root of its own, so its <style>
 * rules match only its own elements; the box contains its layout and paint,
 * so nothing in it (a fixed position, a huge z-index, a :host rule) reaches
 * outside the box.
 */
export function SafeMarkup({ markup, className = '', style }: SafeMarkupProps) {
  const html = useMemo(() => sanitizeSvg(markup), [markup]);
  const host = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = host.current;
    if (!element) {
      return;
    }
    const root = element.shadowRoot ?? element.attachShadow({ mode: 'open' });
    root.innerHTML = html;
  }, [html]);
  return (
    <div
      data-testid="safe-markup"
      className={`relative isolate overflow-hidden [contain:layout_paint] ${className}`}
      style={style}
      onClick={keepPageInPlace}
      onAuxClick={keepPageInPlace}
    >
      <div ref={host} data-testid="safe-markup-drawing" />
    </div>
  );
}
