export interface RenderErrorBoxProps {
  /** Why the node is not drawn, shown under the heading when given. */
  reason?: string | undefined;
}

/** The renderer's failure view: an inline box in the node's place. */
export function RenderErrorBox({ reason }: RenderErrorBoxProps) {
  return (
    <div
      data-testid="render-error"
      style={{
        padding: 8,
        background: 'rgba(255,0,0,0.1)',
        border: '1px solid rgba(255,0,0,0.3)',
        borderRadius: 8,
        color: 'red',
        fontSize: 10,
      }}
    >
      ⚠ Render error
      {reason !== undefined && <div data-testid="render-error-reason">{reason}</div>}
    </div>
  );
}
