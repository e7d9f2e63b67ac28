export interface SpinnerProps {
  /** In px. */
  size: number;
  color: string;
}

/** A ring turning once a second: a faint circle with a coloured arc on it. */
export function Spinner({ size, color }: SpinnerProps) {
  return (
    <svg
      data-testid="spinner"
      width={size}
      height={size}
      viewBox="0 0 50 50"
      style={{ animation: 'spin 1s linear infinite' }}
      aria-hidden="true"
    >
      <circle cx={25} cy={25} r={20} fill="none" stroke="rgba(0,0,0,0.1)" strokeWidth={4} />
      <circle
        cx={25}
        cy={25}
        r={20}
        fill="none"
        stroke={color}
        strokeWidth={4}
        strokeLinecap="round"
        strokeDasharray="90 150"
      />
    </svg>
  );
}
