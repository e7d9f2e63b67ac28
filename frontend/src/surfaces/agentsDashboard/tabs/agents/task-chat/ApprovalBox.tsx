export interface ApprovalBoxProps {
  agentName: string;
  toolName: string;
  preview: string;
  reason: string;
  busy: boolean;
  onReason: (reason: string) => void;
  onApprove: () => void;
  onReject: () => void;
}

/** A paused tool call waiting for the user: what it would run, and approve or reject. */
export function ApprovalBox({
  agentName,
  toolName,
  preview,
  reason,
  busy,
  onReason,
  onApprove,
  onReject,
}: ApprovalBoxProps) {
  return (
    <section
      data-testid="approval-box"
      className="mx-5 mb-3 flex flex-col gap-2 rounded-md border border-[#7C3AED]/30 bg-[#F5F3FF] p-3"
    >
      <p className="m-0 text-sm font-semibold text-ink">{`${agentName} wants to run ${toolName}`}</p>
      {preview && (
        <pre className="m-0 max-h-40 overflow-auto rounded-sm bg-white p-2 text-xs whitespace-pre-wrap text-ink">
          {preview}
        </pre>
      )}
      <div className="flex gap-2">
        <button
          type="button"
          disabled={busy}
          onClick={onApprove}
          className="cursor-pointer rounded-sm border-none bg-[#7C3AED] px-3 py-1.5 text-sm font-semibold text-white disabled:opacity-60"
        >
          {busy ? 'Working...' : 'Approve & run'}
        </button>
        <input
          value={reason}
          onChange={(event) => {
            onReason(event.target.value);
          }}
          placeholder="Reason (optional) — the agent revises based on this"
          aria-label="Reason"
          className="flex-1 rounded-sm border border-black/15 bg-white px-2 py-1.5 text-sm outline-none"
        />
        <button
          type="button"
          disabled={busy}
          onClick={onReject}
          className="cursor-pointer rounded-sm border border-black/15 bg-white px-3 py-1.5 text-sm font-semibold text-ink disabled:opacity-60"
        >
          Reject
        </button>
      </div>
    </section>
  );
}
