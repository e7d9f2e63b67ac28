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
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 16,
        borderLeft: '2px solid rgba(0,0,0,0.1)',
        paddingLeft: 16,
        marginLeft: 8,
      }}
    >
      {items.map((item, i) => (
        <div key={i} style={{ position: 'relative' }}>
          {/* Centred on the 2 px line: 16 px padding, half the line, half the dot. */}
          <span
            style={{
              position: 'absolute',
              left: -22,
              top: 3,
              width: 10,
              height: 10,
              borderRadius: '50%',
              backgroundColor: item.color,
            }}
          />
          {item.time !== undefined && (
            <div style={{ fontSize: 12, color: 'rgba(0,0,0,0.5)' }}>{item.time}</div>
          )}
          {item.title !== undefined && (
            <div style={{ fontSize: 14, fontWeight: 600, color: 'rgba(0,0,0,0.9)', marginTop: 2 }}>
              {item.title}
            </div>
          )}
          {item.description !== undefined && (
            <div style={{ fontSize: 13, color: 'rgba(0,0,0,0.6)', marginTop: 4 }}>
              {item.description}
            </div>
          )}
        </div>
      ))}
    </div>
  );
}
