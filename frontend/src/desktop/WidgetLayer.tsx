import { useLayoutEffect, type ReactNode } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { useStore } from '../lib/store';
import { DesktopWidget } from './DesktopWidget';
import { DetailLayer } from './DetailLayer';
import { GAP, layerScale, ROW_HEIGHT } from './grid-layout';
import { InLayerSurfaces } from './InLayerSurfaces';
import { LayerScaleContext } from './layer-scale';
import { desktopStore, setLayerSize } from './desktop-store';
import { StickyLayer } from './StickyLayer';
import type { Widget } from './records';
import type { AreaSize } from './useAreaSize';
import { useLayoutRuns } from './useLayoutRuns';

export interface WidgetLayerProps {
  /** The measured desktop area. */
  area: AreaSize;
  /** What lies above the widgets in the layer (chat bar, detail view, chat). */
  children?: ReactNode;
}

const NONE: readonly Widget[] = [];

/**
 * The widget layer: a box of logical px, centred in the desktop area and
 * scaled to fit it, holding the stickies and, on top of them, the visible
 * widgets of the current workspace, each in its own failure boundary. Widgets on
 * more rows than the screen holds scroll vertically.
 */
export function WidgetLayer({ area, children }: WidgetLayerProps) {
  const { scale, width, height } = layerScale(area.width, area.height);
  useLayoutRuns(width, height);
  useLayoutEffect(() => {
    setLayerSize(width, height);
  }, [width, height]);
  const widgets = useStore(desktopStore, (s) => s.workspaces[s.current]?.widgets ?? NONE);
  const shown = widgets.filter((widget) => widget.isVisible);
  const bottom = Math.max(
    0,
    ...shown.map((w) => w.position.dy + (w.overrideHeight ?? ROW_HEIGHT) + GAP),
  );

  return (
    <LayerScaleContext.Provider value={scale}>
      <div
        data-testid="widget-layer"
        data-scale={scale}
        className="absolute origin-center"
        style={{
          left: (area.width - width) / 2,
          top: (area.height - height) / 2,
          width,
          height,
          transform: `scale(${scale})`,
        }}
      >
        <StickyLayer />
        {/* More rows than the screen holds scroll; the box itself lets the stickies below it
            take the pointer, its frames take it back. */}
        <div
          data-testid="widget-scroll"
          className={`pointer-events-none absolute inset-0 overflow-x-hidden ${
            bottom > height ? 'overflow-y-auto' : 'overflow-y-hidden'
          }`}
        >
          <div className="relative" style={{ height: Math.max(height, bottom) }}>
            {shown.map((widget) => (
              <ErrorBoundary key={widget.id}>
                <DesktopWidget widget={widget} />
              </ErrorBoundary>
            ))}
          </div>
        </div>
        {children}
        <DetailLayer />
        <InLayerSurfaces />
      </div>
    </LayerScaleContext.Provider>
  );
}
