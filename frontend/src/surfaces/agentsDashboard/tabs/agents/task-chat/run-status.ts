/** How a run status is drawn: its label, and the classes of its chip and of its dot. */
export interface StatusLook {
  label: string;
  /** Text and background of the chip. */
  chip: string;
  /** The task list's dot. */
  dot: string;
}

/** The run statuses the agent reports, with their label and colours (text on background). */
export const runStatusLabels: Readonly<Record<string, StatusLook>> = {
  running: { label: 'Running', chip: 'text-[#2563EB] bg-[#EFF6FF]', dot: 'bg-[#2563EB]' },
  completed: { label: 'Completed', chip: 'text-[#059669] bg-[#ECFDF5]', dot: 'bg-[#059669]' },
  failed: { label: 'Failed', chip: 'text-[#DC2626] bg-[#FEF2F2]', dot: 'bg-[#DC2626]' },
  cancelled: { label: 'Cancelled', chip: 'text-[#6B7280] bg-[#F3F4F6]', dot: 'bg-[#6B7280]' },
  max_iterations: {
    label: 'Step budget hit',
    chip: 'text-[#D97706] bg-[#FFFBEB]',
    dot: 'bg-[#D97706]',
  },
  interrupted: {
    label: 'Interrupted (agent restarted)',
    chip: 'text-[#D97706] bg-[#FFFBEB]',
    dot: 'bg-[#D97706]',
  },
  awaiting_approval: {
    label: 'Waiting for your approval',
    chip: 'text-[#7C3AED] bg-[#F5F3FF]',
    dot: 'bg-[#7C3AED]',
  },
};

/** A status of the table, or any other text as it is, in grey with a lighter grey dot. */
export function statusLook(status: string): StatusLook {
  const known = Object.hasOwn(runStatusLabels, status) ? runStatusLabels[status] : undefined;
  return known ?? { label: status, chip: 'text-[#6B7280] bg-[#F3F4F6]', dot: 'bg-[#9CA3AF]' };
}

/** Statuses of a run still under way: the chat polls while the open task has one. */
export const isLive = (status: string | undefined) =>
  status === 'running' || status === 'awaiting_approval';
