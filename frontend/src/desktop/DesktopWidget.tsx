import { memo, useCallback } from 'react';
import { useStore } from '../lib/store';
import { GeneratedContent } from '../renderer/GeneratedContent';
import { tapWidget } from './detail-actions';
import { desktopStore, moveWidget, removeWidget } from './desktop-store';
import { FrameCloseProvider } from './frame-close';
import { ROW_HEIGHT, spanWidth } from './grid-layout';
import type { Position, Widget } from './records';
import { SurfaceFrame } from './SurfaceFrame';

export interface DesktopWidgetProps {
  widget: Widget;
}

// The frame draws no shadow under a weather card; the type is the first component's, the
// content object having none of its own.
function firstType(content: unknown): unknown {
  const components = (content as { components?: unknown } | null)?.components;
  return Array.isArray(components) ? (components[0] as { type?: unknown } | null)?.type : undefined;
}

/** One widget of the current workspace: its record turned into a frame around its content. */
export const DesktopWidget = memo(function DesktopWidget({ widget }: DesktopWidgetProps) {
  const { id } = widget;
  const highlighted = useStore(desktopStore, (s) => s.highlightedWidget === id);
  const close = useCallback(() => {
    removeWidget(id);
  }, [id]);
  const dragEnd = useCallback(
    (position: Position) => {
      moveWidget(id, position);
    },
    [id],
  );
  const tap = useCallback(() => {
    tapWidget(id);
  }, [id]);

  return (
    <SurfaceFrame
      position={widget.position}
      animationIndex={widget.animationIndex}
      alignRight={widget.alignRight}
      showClose={widget.showClose}
      overrideWidth={widget.dynamicWidth ? undefined : spanWidth(widget.colSpan)}
      overrideHeight={widget.dynamicHeight ? undefined : (widget.overrideHeight ?? ROW_HEIGHT)}
      overrideColor={widget.bgColor ?? undefined}
      overridePadding={widget.padding ?? undefined}
      exitOffset={widget.slideOutX}
      hideShadow={firstType(widget.content) === 'weather'}
      footerType={widget.footerType}
      highlighted={highlighted}
      centred={widget.centred === true}
      onClose={close}
      onDragEnd={dragEnd}
      onTap={tap}
      marks={{ 'data-widget-id': id, 'data-title': widget.title }}
    >
      <FrameCloseProvider value={close}>
        <GeneratedContent data={widget.content} widgetId={id} />
      </FrameCloseProvider>
    </SurfaceFrame>
  );
});
