import { CodeXml } from 'lucide-react';

export interface StudioLogoProps {
  /** Edge of the square, px. */
  size: number;
}

/** The studio's mark: a code icon in white on a rounded blue-to-violet square. */
export function StudioLogo({ size }: StudioLogoProps) {
  return (
    <span
      className="flex shrink-0 items-center justify-center rounded-[10px] bg-linear-135 from-[#4ea0ff] to-[#7c5cff] text-white"
      style={{ width: size, height: size }}
    >
      <CodeXml size={Math.round(size * 0.55)} />
    </span>
  );
}
