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
      style={{
        width: '100%',
        boxSizing: 'border-box',
        padding: '14px 16px',
        borderRadius: 14,
        border: `1px solid ${look.border}`,
        background: look.background,
        display: 'flex',
        gap: 12,
        alignItems: 'flex-start',
      }}
    >
      <NamedIcon name={icon ?? look.icon} size={20} color={look.color} />
      <div style={{ display: 'flex', flexDirection: 'column' }}>
        {title !== undefined && (
          <div
            data-testid="alert-title"
            style={{
              fontSize: 14,
              fontWeight: 'bold',
              fontFamily: 'Nunito, sans-serif',
              color: look.color,
              marginBottom: 2,
            }}
          >
            {title}
          </div>
        )}
        {text !== undefined && (
          <div
            style={{
              fontSize: 13,
              fontFamily: 'Nunito Sans, sans-serif',
              color: 'rgba(0,0,0,0.75)',
              lineHeight: 1.4,
            }}
          >
            {text}
          </div>
        )}
      </div>
    </div>
  );
}
