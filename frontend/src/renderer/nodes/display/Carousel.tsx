import type { ReactNode } from 'react';

export interface CarouselProps {
  entries: ReactNode[];
  /** In px, between entries. */
  spacing: number;
  width: number | string;
}

/** A row that scrolls sideways and snaps to the start of each entry; entries keep their width. */
export function Carousel({ entries, spacing, width }: CarouselProps) {
  return (
    <div
      data-testid="carousel"
      style={{
        display: 'flex',
        width,
        gap: spacing,
        padding: '8px 0',
        overflowX: 'auto',
        scrollSnapType: 'x mandatory',
        boxSizing: 'border-box',
      }}
    >
      {entries.map((entry, i) => (
        <div key={i} className="flex-none snap-start">
          {entry}
        </div>
      ))}
    </div>
  );
}
