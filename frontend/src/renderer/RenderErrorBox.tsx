export interface RenderErrorBoxProps {
  /** Why the node is not drawn, shown under the heading when given. */
  reason?: string | undefined;
}

/** The renderer's failure view: an inline box in the node's place. */
export function RenderErrorBox({ reason }: RenderErrorBoxProps) {
  return (
    <div
      data-testid="render-error"
      className="rounded-sm border border-[rgba(255,0,0,0.3)] bg-[rgba(255,0,0,0.1)] p-2 text-[10px] text-[red]"
    >
      ⚠ Render error
      {reason !== undefined && <div data-testid="render-error-reason">{reason}</div>}
    </div>
  );
}
