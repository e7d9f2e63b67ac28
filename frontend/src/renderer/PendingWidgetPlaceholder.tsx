export interface PendingWidgetPlaceholderProps {
  type: string;
}

/** Stands in for a node type that no built-in renderer or registered component handles. */
export function PendingWidgetPlaceholder({ type }: PendingWidgetPlaceholderProps) {
  return (
    <div
      data-testid="pending-widget"
      className="rounded-lg border border-dashed border-[rgba(0,122,255,0.4)] bg-[rgba(0,122,255,0.06)] p-4 text-center font-nunito-sans text-[13px] text-blue"
    >
      <div className="mb-1 font-bold">{type}</div>
      <div className="text-[11px] opacity-70">smart widget — pending port</div>
    </div>
  );
}
