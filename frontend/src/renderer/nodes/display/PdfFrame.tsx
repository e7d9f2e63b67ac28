import { useEffect, useState, type CSSProperties } from 'react';
import { frameUrl } from '../../../lib/url-policy';
import { stopAtControl } from '../../ui-action';
import { FRAME_BOX, FRAME_PAGE } from '../looks';
import { pdfFrameSource } from './pdf-bytes';

export interface PdfFrameProps {
  /** The address the node gives; anything frameUrl refuses gets the error view. */
  url: unknown;
  title: string;
  /** The box's border and background, as classes; none when absent. */
  look?: string;
  /** The box's size and radius, as the node gives them. */
  boxStyle: CSSProperties;
}

type Shown =
  { state: 'loading' } | { state: 'error'; reason: string } | { state: 'shown'; src: string };
// What was found for which address: a new address starts out loading.
type Found = { address: string } & (
  { state: 'error'; reason: string } | { state: 'shown'; src: string }
);

/**
 * A PDF document in its box. The engine's viewer needs a frame without
 * restrictions, so such a frame only ever shows bytes checked to be a PDF
 * (pdf-bytes.ts): a page that only claims to be one (by its address or a
 * flag) is never framed and the box shows the error view.
 */
export function PdfFrame({ url, title, look = '', boxStyle }: PdfFrameProps) {
  const address = frameUrl(url);
  const [found, setFound] = useState<Found | undefined>(undefined);
  let shown: Shown = { state: 'loading' };
  if (address === undefined) {
    shown = { state: 'error', reason: 'the address may not be framed' };
  } else if (found?.address === address) {
    shown = found;
  }
  useEffect(() => {
    if (address === undefined) {
      return;
    }
    const stop = new AbortController();
    let objectUrl: string | undefined;
    pdfFrameSource(address, stop.signal).then(
      (source) => {
        if (source.objectUrl) objectUrl = source.src;
        if (stop.signal.aborted) {
          if (objectUrl) URL.revokeObjectURL(objectUrl);
          return;
        }
        setFound({ address, state: 'shown', src: source.src });
      },
      (error: unknown) => {
        if (stop.signal.aborted) return;
        console.warn('[A2UI] PDF not shown:', address, error);
        setFound({ address, state: 'error', reason: String(error) });
      },
    );
    return () => {
      stop.abort();
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [address]);
  return (
    <div
      data-testid="embedded-frame"
      data-pdf={shown.state}
      className={`${FRAME_BOX} ${look}`}
      style={boxStyle}
      onClick={stopAtControl}
    >
      {shown.state === 'shown' && <iframe src={shown.src} title={title} className={FRAME_PAGE} />}
      {shown.state === 'error' && (
        <div
          data-testid="frame-error"
          title={shown.reason}
          className="flex h-full items-center justify-center p-4 text-center text-[13px] text-black/50"
        >
          This document cannot be shown.
        </div>
      )}
    </div>
  );
}
