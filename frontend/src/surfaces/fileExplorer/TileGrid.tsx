import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
  type RefObject,
} from 'react';

/**
 * Above this many tiles only the rows near the view are drawn: a folder of 5,000 files took the
 * engine seconds to build and lay out tile by tile. Smaller folders are drawn whole.
 */
export const WINDOWED_ABOVE_TILES = 400;

/** Rows drawn above and below the view, so a fast scroll meets drawn tiles. */
const EXTRA_ROWS = 4;

/** Tiles drawn before the grid could be measured: enough to fill a large window. */
const FIRST_TILES = 120;

interface TileGridProps<T> {
  items: readonly T[];
  /** The grid's own classes: its columns and gaps. */
  className: string;
  /** The element that scrolls the grid. */
  scroller: RefObject<HTMLElement | null>;
  /** An item to bring into view when it changes (its tile scrolls itself to the centre). */
  revealIndex: number | null;
  renderTile: (item: T) => ReactNode;
}

interface Measure {
  columns: number;
  /** A tile's height and the gap below it. */
  rowHeight: number;
  gap: number;
}

interface Rows {
  first: number;
  last: number;
}

/** The grid's columns and row height as drawn, or null before its first tile. */
function measureGrid(grid: HTMLElement): Measure | null {
  const tile = grid.firstElementChild;
  if (!(tile instanceof HTMLElement) || tile.offsetHeight === 0) return null;
  const style = getComputedStyle(grid);
  const columns = style.gridTemplateColumns.split(' ').filter(Boolean).length;
  const gap = Number.parseFloat(style.rowGap) || 0;
  return { columns: Math.max(1, columns), rowHeight: tile.offsetHeight + gap, gap };
}

/** The rows within `EXTRA_ROWS` of the scroller's view. */
function rowsInView(
  outer: HTMLElement,
  scroller: HTMLElement,
  { rowHeight }: Measure,
  rowCount: number,
): Rows {
  const top = outer.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
  const from = -top;
  const to = from + scroller.clientHeight;
  return {
    first: Math.max(0, Math.floor(from / rowHeight) - EXTRA_ROWS),
    last: Math.min(rowCount - 1, Math.ceil(to / rowHeight) + EXTRA_ROWS),
  };
}

/**
 * A grid of tiles; past WINDOWED_ABOVE_TILES it draws only the rows near the view, inside a box
 * as tall as the whole grid, so the scroll bar and positions stay those of every tile.
 */
export function TileGrid<T>(props: TileGridProps<T>) {
  const { items, className, scroller, revealIndex, renderTile } = props;
  const windowed = items.length > WINDOWED_ABOVE_TILES;
  const outer = useRef<HTMLDivElement>(null);
  const grid = useRef<HTMLDivElement>(null);
  const [measure, setMeasure] = useState<Measure | 'whole' | null>(null);
  const [rows, setRows] = useState<Rows | null>(null);

  // Measured from the drawn tiles, again whenever the grid's width changes.
  useLayoutEffect(() => {
    const box = outer.current;
    if (!windowed || box === null) return;
    const update = () => {
      const next = grid.current ? measureGrid(grid.current) : null;
      // Where tiles have no size (nothing lays them out), every tile is drawn.
      setMeasure((was) => {
        if (next === null) return was ?? 'whole';
        return was === null ||
          was === 'whole' ||
          was.columns !== next.columns ||
          was.rowHeight !== next.rowHeight
          ? next
          : was;
      });
    };
    update();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(box);
    return () => {
      observer.disconnect();
    };
  }, [windowed]);

  const rowCount =
    measure === null || measure === 'whole' ? 0 : Math.ceil(items.length / measure.columns);

  useEffect(() => {
    const view = scroller.current;
    const box = outer.current;
    if (!windowed || measure === null || measure === 'whole' || view === null || box === null)
      return;
    const update = () => {
      const next = rowsInView(box, view, measure, rowCount);
      setRows((was) => (was?.first === next.first && was.last === next.last ? was : next));
    };
    update();
    view.addEventListener('scroll', update, { passive: true });
    return () => {
      view.removeEventListener('scroll', update);
    };
  }, [windowed, measure, rowCount, scroller]);

  // A tile asked for is scrolled to once the box has the whole grid's height; once drawn, the
  // tile brings itself to the centre.
  const ready = rows !== null;
  useEffect(() => {
    const view = scroller.current;
    const box = outer.current;
    if (!ready || measure === null || measure === 'whole' || revealIndex === null) return;
    if (view === null || box === null) return;
    const row = Math.floor(revealIndex / measure.columns);
    const top = box.getBoundingClientRect().top - view.getBoundingClientRect().top;
    view.scrollBy({ top: top + row * measure.rowHeight - view.clientHeight / 2 });
  }, [ready, measure, revealIndex, scroller]);

  if (!windowed) {
    return <div className={className}>{items.map(renderTile)}</div>;
  }
  if (measure === 'whole') {
    return (
      <div ref={outer}>
        <div className={className}>{items.map(renderTile)}</div>
      </div>
    );
  }
  if (measure === null || rows === null) {
    return (
      <div ref={outer}>
        <div ref={grid} className={className}>
          {items.slice(0, FIRST_TILES).map(renderTile)}
        </div>
      </div>
    );
  }
  const { columns, rowHeight, gap } = measure;
  return (
    <div ref={outer} style={{ height: rowCount * rowHeight - gap }}>
      <div
        ref={grid}
        className={className}
        style={{ transform: `translateY(${rows.first * rowHeight}px)` }}
      >
        {items.slice(rows.first * columns, (rows.last + 1) * columns).map(renderTile)}
      </div>
    </div>
  );
}
