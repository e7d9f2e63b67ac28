export interface PendingWidgetPlaceholderProps {
  type: string;
}

/** Stands in for a node type that no built-in renderer or registered component handles. */
export function PendingWidgetPlaceholder({ type }: PendingWidgetPlaceholderProps) {
  return (
    <div
      data-testid="pending-widget"
      style={{
        padding: 16,
        background: 'rgba(0,122,255,0.06)',
        border: '1px dashed rgba(0,122,255,0.4)',
        borderRadius: 16,
        color: '#007AFF',
        fontFamily: "'Nunito Sans', 'Nunito', system-ui, sans-serif",
        fontSize: 13,
        textAlign: 'center',
      }}
    >
      <div style={{ fontWeight: 700, marginBottom: 4 }}>{type}</div>
      <div style={{ fontSize: 11, opacity: 0.7 }}>smart widget — pending port</div>
    </div>
  );
}
