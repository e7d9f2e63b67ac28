export interface HostMessageProps {
  text: string;
}

/** A drawing host's message, over its area: a warning sign and the text, centred. */
export function HostMessage({ text }: HostMessageProps) {
  return (
    <div
      data-testid="sim-message"
      className="pointer-events-none absolute inset-0 flex items-center justify-center text-center text-[13px] text-[rgba(0,0,0,0.5)]"
    >
      {`⚠ ${text}`}
    </div>
  );
}
