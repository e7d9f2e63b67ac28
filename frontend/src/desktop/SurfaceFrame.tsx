import {
  useContext,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type MouseEvent,
  type ReactNode,
  type RefObject,
} from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { CloseButton } from '../ui/CloseButton';
import { useStore } from '../lib/store';
import { desktopStore } from './desktop-store';
import { FRAME_CAP, frameInReach, type Size } from './frame-reach';
import { entryShift, footerDotColor } from './frame-look';
import { LayerScaleContext } from './layer-scale';
import type { Position } from './records';
import { useFrameDrag } from './useFrameDrag';
import { useFrameResize } from './useFrameResize';

export interface SurfaceFrameProps {
  /** Left (right when `alignRight`) and top edge in logical px of the widget layer. */
  position: Position;
  /** Picks the entry direction. */
  animationIndex: number;
  alignRight?: boolean;
  showClose?: boolean;
  overrideWidth?: number | undefined;
  overrideHeight?: number | undefined;
  /** A solid background instead of the glass. */
  overrideColor?: string | undefined;
  /** Padding of the content area of a frame without footer. */
  overridePadding?: string | undefined;
  /** Horizontal shift as a share of the window's width: 0 in place, -1.5 slid out. */
  exitOffset?: number;
  hideShadow?: boolean;
  /** When set, the frame is opaque white with a footer naming the content. */
  footerType?: string | null;
  highlighted?: boolean;
  /** Centred on the layer by its own drawn size (a lone widget), not at `position`. */
  centred?: boolean;
  onClose: () => void;
  onDragEnd: (position: Position) => void;
  onTap: () => void;
  /** Attributes for the frame's root (`data-*`), for the desktop's own marks. */
  marks?: Record<`data-${string}`, string>;
  children?: ReactNode;
}

const PLACE_EASING = 'cubic-bezier(0.34, 1.56, 0.64, 1)';

function shadowOf(highlighted: boolean, hideShadow: boolean, footer: boolean): string {
  if (highlighted) {
    return 'shadow-[0_0_0_3px_rgba(10,132,255,0.85),0_14px_48px_rgba(10,132,255,0.35)]';
  }
  if (hideShadow) return 'shadow-none';
  if (footer) return 'shadow-[0_10px_20px_rgba(0,0,0,0.05)]';
  return 'shadow-[0_10px_40px_rgba(31,38,135,0.14)]';
}

// The close button's own look: given as its style, since the shared button is sized by it.
const CORNER_CLOSE = { background: 'rgba(0,0,0,0.06)', color: 'rgba(0,0,0,0.55)' } as const;
const FOOTER_CLOSE = { background: 'rgba(0,0,0,0.04)', color: 'rgba(0,0,0,0.5)' } as const;

const UNMEASURED: Size = { width: 0, height: 0 };

// The panel's drawn size in logical px (layout sizes, which the layer's scale leaves alone).
function useDrawnSize(panel: RefObject<HTMLElement | null>): Size {
  const [size, setSize] = useState<Size>(UNMEASURED);
  useLayoutEffect(() => {
    const element = panel.current;
    if (!element) return;
    const measure = () => {
      const next = { width: element.offsetWidth, height: element.offsetHeight };
      setSize((s) => (s.width === next.width && s.height === next.height ? s : next));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [panel]);
  return size;
}

interface FrameCloseProps {
  onClose: () => void;
  inFooter: boolean;
}

// The footer's button is a little smaller and lighter than the corner's. Both lie above the
// resize handle, which overlaps the footer's button in the bottom-right corner.
function FrameClose({ onClose, inFooter }: FrameCloseProps) {
  const close = (event: MouseEvent) => {
    event.stopPropagation();
    onClose();
  };
  const box = inFooter ? 25 : 28;
  return (
    <span
      data-window-control
      className={`z-[4] flex ${inFooter ? 'relative flex-none' : 'absolute top-3 right-3'}`}
    >
      <CloseButton
        onClose={close}
        // CloseButton draws its cross at 0.55 of `size`: 15 px and 16 px.
        size={inFooter ? 27 : 29}
        style={{
          width: box,
          height: box,
          background: inFooter ? FOOTER_CLOSE.background : CORNER_CLOSE.background,
          color: inFooter ? FOOTER_CLOSE.color : CORNER_CLOSE.color,
        }}
      />
    </span>
  );
}

/**
 * The floating panel of one widget: placed at `position`, entering from one of
 * four sides, dragged by its body and resized by its corner, with a close
 * button and an optional footer. The content sits in its own failure
 * boundary, so a failing content leaves the frame and its controls working.
 */
export function SurfaceFrame({
  position,
  animationIndex,
  alignRight = false,
  showClose = true,
  overrideWidth,
  overrideHeight,
  overrideColor,
  overridePadding,
  exitOffset = 0,
  hideShadow = false,
  footerType = null,
  highlighted = false,
  centred = false,
  onClose,
  onDragEnd,
  onTap,
  marks,
  children,
}: SurfaceFrameProps) {
  const scale = useContext(LayerScaleContext);
  const panel = useRef<HTMLDivElement>(null);
  const layer = useStore(desktopStore, (s) => s.layerSize);
  const drawn = useDrawnSize(panel);
  // Every frame keeps its header and close button on screen: at rest within the layer's
  // width and below its top (rows below the screen are scrolled to); dragged from the
  // first screen, wholly on it.
  const resting = frameInReach(position, drawn, layer, { centred, onFirstScreen: false });
  const onFirstScreen = resting.dy < layer.height;
  const inReach = (p: Position) => frameInReach(p, drawn, layer, { onFirstScreen });
  const { offset, dragging, handlers } = useFrameDrag({
    position: resting,
    scale,
    onDragEnd: (end) => {
      onDragEnd(inReach(end));
    },
    onTap,
  });
  const { size, handle } = useFrameResize(panel, scale);
  const footer = footerType !== null && footerType !== '';

  const exitShift = exitOffset * window.innerWidth;
  const shown = dragging
    ? inReach({ dx: resting.dx + (alignRight ? 0 : offset.dx), dy: resting.dy + offset.dy })
    : resting;
  const place: CSSProperties = alignRight
    ? { right: shown.dx, top: shown.dy }
    : { left: shown.dx + exitShift, top: shown.dy };
  const placeTransition = dragging
    ? ''
    : `left 0.6s ${PLACE_EASING}, right 0.6s ${PLACE_EASING}, top 0.6s ${PLACE_EASING}, `;

  const glass = !footer && overrideColor === undefined;
  const panelLook = [
    'relative flex flex-col overflow-hidden rounded-xl',
    footer ? 'bg-white' : 'bg-[rgba(255,255,255,0.85)]',
    glass && 'border border-[rgba(255,255,255,0.65)] backdrop-blur-[28px] backdrop-saturate-[1.6]',
    shadowOf(highlighted, hideShadow, footer),
    // On `transform`, which the transition below names.
    highlighted ? '[transform:scale(1.04)]' : '',
    '[transition:box-shadow_0.35s_ease,transform_0.6s_cubic-bezier(0.215,0.61,0.355,1)]',
  ]
    .filter(Boolean)
    .join(' ');
  const panelStyle: CSSProperties = {
    width: overrideWidth ?? size?.width,
    height: overrideHeight ?? size?.height,
    maxWidth: layer.width * FRAME_CAP.width,
    maxHeight: layer.height * FRAME_CAP.height,
    // A colour the widget asked for replaces the glass.
    backgroundColor: footer ? undefined : overrideColor,
  };
  const contentLook = `min-h-0 flex-auto overflow-auto ${
    footer ? 'p-6' : overridePadding === undefined ? 'pt-9 pr-5 pb-5 pl-5' : ''
  }`;
  const contentStyle: CSSProperties = { padding: footer ? undefined : overridePadding };

  return (
    <div
      data-testid="widget-frame"
      data-dragging={dragging ? 'true' : undefined}
      {...marks}
      {...handlers}
      className={`pointer-events-auto absolute touch-none ${dragging ? 'cursor-grabbing' : ''}`}
      style={{
        ...place,
        opacity: exitOffset === 0 ? 1 : 0,
        transition: `${placeTransition}opacity 0.4s ease`,
      }}
    >
      <div
        className="[animation:frame-enter_0.6s_cubic-bezier(0.215,0.61,0.355,1)_both]"
        style={{ '--frame-enter-from': entryShift(animationIndex) } as CSSProperties}
      >
        <div ref={panel} data-testid="frame-panel" className={panelLook} style={panelStyle}>
          {!footer && showClose && <FrameClose onClose={onClose} inFooter={false} />}
          <div data-testid="frame-content" className={contentLook} style={contentStyle}>
            <ErrorBoundary>{children}</ErrorBoundary>
          </div>
          {footer && (
            <div
              data-testid="frame-footer"
              className="flex flex-none items-center gap-2 border-t border-[rgba(0,0,0,0.04)] bg-[#F9F9F9] px-5 py-3"
            >
              <span
                aria-hidden="true"
                className="h-2.5 w-2.5 flex-none rounded-full"
                style={{ background: footerDotColor(footerType) }}
              />
              <span className="min-w-0 flex-auto truncate font-nunito-sans text-[14px] font-semibold text-[#6B7280]">
                {footerType}
              </span>
              {showClose && <FrameClose onClose={onClose} inFooter />}
            </div>
          )}
          <div
            data-window-control
            data-testid="frame-resize"
            {...handle}
            className="absolute right-0 bottom-0 z-[3] h-10 w-10 cursor-nwse-resize touch-none"
          />
        </div>
      </div>
    </div>
  );
}
