import type { ReactNode } from 'react';

export interface LevelSliderProps {
  icon: ReactNode;
  label: string;
  value: number;
  onChange: (value: number) => void;
}

/** A labelled 0–100 slider with its rounded value; every change of the input is reported. */
export function LevelSlider({ icon, label, value, onChange }: LevelSliderProps) {
  return (
    <div data-testid={`slider-${label}`} className="flex flex-col gap-2">
      <div className="flex items-center">
        <span className="flex text-black/55">{icon}</span>
        <span className="ml-2 text-sm font-semibold text-black/85">{label}</span>
        <span className="flex-1" />
        <span data-testid={`level-${label}`} className="text-sm text-black/50">
          {Math.round(value)}%
        </span>
      </div>
      <input
        type="range"
        min={0}
        max={100}
        step={1}
        value={value}
        aria-label={label}
        onChange={(event) => {
          onChange(Number(event.target.value));
        }}
        className="w-full accent-[#2196F3]"
      />
    </div>
  );
}
