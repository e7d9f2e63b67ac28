export interface TimelineItem {
  time: string | undefined;
  title: string | undefined;
  description: string | undefined;
  color: string;
}

/** A column of events along a line on its left, each marked by a dot in its colour. */
export function Timeline({ items }: { items: TimelineItem[] }) {
  return (
    <div
      data-testid="timeline"
      className="ml-2 flex flex-col gap-4 border-l-2 border-[rgba(0,0,0,0.1)] pl-4"
    >
      {items.map((item, i) => (
        <div key={i} className="relative">
          {/* Centred on the 2 px line: 16 px padding, half the line, half the dot. */}
          <span
            className="absolute top-[3px] -left-[22px] h-2.5 w-2.5 rounded-full"
            style={{ backgroundColor: item.color }}
          />
          {item.time !== undefined && (
            <div className="text-[12px] text-[rgba(0,0,0,0.5)]">{item.time}</div>
          )}
          {item.title !== undefined && (
            <div className="mt-0.5 text-[14px] font-semibold text-[rgba(0,0,0,0.9)]">
              {item.title}
            </div>
          )}
          {item.description !== undefined && (
            <div className="mt-1 text-[13px] text-[rgba(0,0,0,0.6)]">{item.description}</div>
          )}
        </div>
      ))}
    </div>
  );
}
