import { motion } from 'framer-motion';
import type { ReactNode } from 'react';
import { CloseButton } from '../ui/CloseButton';

export interface DetailFrameProps {
  onClose: () => void;
  /** The weather view floats on a clear backdrop; the others dim and blur what lies under. */
  clearBackdrop?: boolean;
  /** The card's own size, colours and padding. */
  cardClassName: string;
  label: string;
  children: ReactNode;
}

/** The frame every detail view shares: a backdrop that closes it and a card that springs in. */
export function DetailFrame({
  onClose,
  clearBackdrop,
  cardClassName,
  label,
  children,
}: DetailFrameProps) {
  return (
    <div className="fixed inset-0 z-12 flex items-center justify-center" data-testid="detail-frame">
      <div
        data-testid="detail-backdrop"
        className={`absolute inset-0 ${clearBackdrop ? 'bg-transparent' : 'bg-black/20 backdrop-blur-[4px]'}`}
        onClick={onClose}
      />
      <motion.div
        role="dialog"
        aria-label={label}
        initial={{ opacity: 0, scale: 0.95, y: 20 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        transition={{ duration: 0.4, ease: [0.34, 1.56, 0.64, 1] }}
        className={`relative overflow-hidden rounded-[32px] shadow-2xl ${cardClassName}`}
      >
        <div className="absolute top-4 right-4 z-10">
          <CloseButton onClose={onClose} size={32} />
        </div>
        {children}
      </motion.div>
    </div>
  );
}
