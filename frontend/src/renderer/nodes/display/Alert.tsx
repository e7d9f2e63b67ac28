import { NamedIcon } from '../../icons/NamedIcon';

interface SeverityLook {
  background: string;
  border: string;
  icon: string;
  color: string;
}

const INFO: SeverityLook = {
  background: 'rgba(0,122,255,0.08)',
  border: 'rgba(0,122,255,0.25)',
  icon: 'info',
  color: '#007AFF',
};

const LOOKS: Record<string, SeverityLook> = {
  info: INFO,
  success: {
    background: 'rgba(52,199,89,0.08)',
    border: 'rgba(52,199,89,0.25)',
    icon: 'check_circle',
    color: '#34C759',
  },
  warning: {
    background: 'rgba(255,149,0,0.08)',
    border: 'rgba(255,149,0,0.25)',
    icon: 'warning',
    color: '#FF9500',
  },
  error: {
    background: 'rgba(255,59,48,0.08)',
    border: 'rgba(255,59,48,0.25)',
    icon: 'error',
    color: '#FF3B30',
  },
};

/** The look of a severity; one outside the table looks like "info". */
export function severityLook(severity: unknown): SeverityLook {
  const known = typeof severity === 'string' && Object.hasOwn(LOOKS, severity);
  return (known ? LOOKS[severity] : undefined) ?? INFO;
}

export interface AlertProps {
  severity: unknown;
  title: string | undefined;
  text: string | undefined;
  /** A named icon in place of the severity's own. */
  icon: unknown;
}

/** A tinted box: the severity's icon beside the title and the text. */
export function Alert({ severity, title, text, icon }: AlertProps) {
  const look = severityLook(severity);
  return (
    <div
      data-testid="alert"
      className="flex w-full items-start gap-3 rounded-[14px] border border-solid px-4 py-3.5"
      style={{ borderColor: look.border, background: look.background }}
    >
      <NamedIcon name={icon ?? look.icon} size={20} color={look.color} />
      <div className="flex flex-col">
        {title !== undefined && (
          <div
            data-testid="alert-title"
            className="mb-0.5 font-nunito text-[14px] font-bold"
            style={{ color: look.color }}
          >
            {title}
          </div>
        )}
        {text !== undefined && (
          <div className="font-nunito-sans text-[13px] leading-[1.4] text-[rgba(0,0,0,0.75)]">
            {text}
          </div>
        )}
      </div>
    </div>
  );
}
