import { Upload } from 'lucide-react';
import { fonts, layers } from '../ui/tokens';

/** The tint shown while a file is dragged over the desktop; it lets the pointer through. */
export function DropOverlay() {
  return (
    <div
      data-testid="drop-overlay"
      style={{
        position: 'absolute',
        inset: 0,
        zIndex: layers.overlay,
        pointerEvents: 'none',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 16,
        background: 'rgba(33,150,243,0.1)',
        border: '3px solid #2196F3',
        borderRadius: 20,
      }}
    >
      <Upload size={64} color="#1976D2" aria-hidden="true" />
      <span style={{ fontFamily: fonts.nunito, fontSize: 24, fontWeight: 700, color: '#1976D2' }}>
        Drop file to analyze
      </span>
    </div>
  );
}
