import type { ReactNode } from 'react';

export interface SettingsCardProps {
  title: string;
  description?: string;
  children: ReactNode;
}

/** One section of the Settings page: a white card with its heading. */
export function SettingsCard({ title, description, children }: SettingsCardProps) {
  return (
    <section
      aria-label={title}
      className="flex flex-col gap-4 rounded-md border border-black/10 bg-white p-5"
    >
      <div>
        <h3 className="m-0 text-[15px] font-bold text-ink">{title}</h3>
        {description && <p className="m-0 mt-1 text-[13px] text-grey">{description}</p>}
      </div>
      {children}
    </section>
  );
}

/** A grey line of guidance under a section's fields. */
export function SettingsNote({ children }: { children: ReactNode }) {
  return <p className="m-0 text-xs whitespace-pre-line text-grey">{children}</p>;
}
