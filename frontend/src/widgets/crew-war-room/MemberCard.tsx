import { Trash2 } from 'lucide-react';
import { TextField } from '../../ui/TextField';
import type { CrewMember } from './crew-model';

export interface MemberCardProps {
  member: CrewMember;
  onChange: (member: CrewMember) => void;
  onRemove: () => void;
}

/** One expert of the proposed crew, editable in place. */
export function MemberCard({ member, onChange, onRemove }: MemberCardProps) {
  return (
    <div
      data-testid="crew-member"
      data-name={member.name}
      className="flex flex-col gap-2 rounded-md border border-[#E5E5EA] bg-surface-grey p-3"
    >
      <div className="flex items-center gap-2">
        <TextField
          aria-label="Icon"
          value={member.icon}
          onChange={(icon) => {
            onChange({ ...member, icon });
          }}
          className="w-14 shrink-0"
        />
        <TextField
          aria-label="Role"
          value={member.role}
          onChange={(role) => {
            onChange({ ...member, role });
          }}
          className="min-w-0 flex-1"
        />
        <button
          type="button"
          aria-label={`Remove ${member.role || member.name}`}
          onClick={onRemove}
          className="flex h-8 w-8 shrink-0 cursor-pointer items-center justify-center rounded-sm border-none bg-transparent text-grey hover:text-red"
        >
          <Trash2 size={16} aria-hidden="true" />
        </button>
      </div>
      <textarea
        aria-label="Goal"
        rows={2}
        value={member.goal ?? ''}
        placeholder="What this expert focuses on…"
        onChange={(event) => {
          onChange({ ...member, goal: event.target.value });
        }}
        className="resize-none rounded-sm border border-black/15 bg-white p-2 text-xs text-ink outline-none focus:border-blue"
      />
      {member.existing === true && <span className="text-xs text-indigo">★ existing persona</span>}
    </div>
  );
}
