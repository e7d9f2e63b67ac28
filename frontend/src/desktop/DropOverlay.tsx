import { Upload } from 'lucide-react';

/** The tint shown while a file is dragged over the desktop; it lets the pointer through. */
export function DropOverlay() {
  return (
    <div
      data-testid="drop-overlay"
      className="pointer-events-none absolute inset-0 z-overlay flex flex-col items-center justify-center gap-4 rounded-[20px] border-[3px] border-[#2196F3] bg-[rgba(33,150,243,0.1)]"
    >
      <Upload size={64} color="#1976D2" aria-hidden="true" />
      <span className="font-nunito text-[24px] font-bold text-[#1976D2]">Drop file to analyze</span>
    </div>
  );
}
