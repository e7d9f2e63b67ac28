import { useState } from 'react';
import { toCssColor } from '../renderer/colors';
import { CloseButton } from '../ui/CloseButton';

export interface StickyNoteProps {
  content: string;
  color: string;
  /** Radians. */
  rotation: number;
  onClose: () => void;
}

const FALLBACK_COLOR = '#FFF2AC';

/** One paper note: its text with line breaks kept, and a close cross while the pointer is over it. */
export function StickyNote({ content, color, rotation, onClose }: StickyNoteProps) {
  const [hovered, setHovered] = useState(false);
  return (
    <div
      data-testid="sticky-note"
      onMouseEnter={() => {
        setHovered(true);
      }}
      onMouseLeave={() => {
        setHovered(false);
      }}
      className="relative min-h-[200px] w-[200px] rounded-[2px] p-[18px] font-nunito text-[16px] wrap-anywhere whitespace-pre-wrap text-[rgba(0,0,0,0.8)] shadow-[0_6px_16px_rgba(0,0,0,0.18)]"
      style={{
        backgroundColor: toCssColor(color, FALLBACK_COLOR),
        transform: `rotate(${rotation}rad)`,
      }}
    >
      {content}
      {hovered && (
        <CloseButton
          label="Close note"
          size={16}
          onClose={onClose}
          className="absolute top-1.5 right-1.5 opacity-50"
        />
      )}
    </div>
  );
}
