export interface ToggleSwitchProps {
  value: boolean;
  onChange: (value: boolean) => void;
  label?: string;
  /** On a coloured tile (translucent white when on) or on a light panel (green when on). */
  tone?: 'onTile' | 'onLight';
}

const TRACK = {
  onTile: ['bg-white/40', 'bg-black/20'],
  onLight: ['bg-green', 'bg-black/15'],
} as const;

/** A 40 × 24 pill with a white knob, right when on; the click stays with the switch. */
export function ToggleSwitch({ value, onChange, label, tone = 'onTile' }: ToggleSwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={value}
      aria-label={label}
      onClick={(event) => {
        event.stopPropagation();
        onChange(!value);
      }}
      className={`relative h-6 w-10 shrink-0 cursor-pointer rounded-[12px] border-0 p-0 transition-colors ${
        TRACK[tone][value ? 0 : 1]
      }`}
    >
      <span
        className={`absolute top-0.5 h-5 w-5 rounded-full bg-white shadow transition-[left] ${
          value ? 'left-[18px]' : 'left-0.5'
        }`}
      />
    </button>
  );
}
