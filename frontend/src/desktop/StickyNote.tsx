import { useState } from 'react';
import { toCssColor } from '../renderer/colors';
import { CloseButton } from '../ui/CloseButton';
import { fonts } from '../ui/tokens';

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
      style={{
        position: 'relative',
        boxSizing: 'border-box',
        width: 200,
        minHeight: 200,
        padding: 18,
        backgroundColor: toCssColor(color, FALLBACK_COLOR),
        transform: `rotate(${rotation}rad)`,
        boxShadow: '0 6px 16px rgba(0,0,0,0.18)',
        borderRadius: 2,
        fontFamily: fonts.nunito,
        fontSize: 16,
        color: 'rgba(0,0,0,0.8)',
        whiteSpace: 'pre-wrap',
        overflowWrap: 'anywhere',
      }}
    >
      {content}
      {hovered && (
        <CloseButton
          label="Close note"
          size={16}
          onClose={onClose}
          style={{ position: 'absolute', top: 6, right: 6, opacity: 0.5 }}
        />
      )}
    </div>
  );
}
