import { sizeOrDefault } from './fields';

export interface SkeletonProps {
  width?: unknown;
  height?: unknown;
  borderRadius?: unknown;
  /** "circle" rounds it fully. */
  shape?: unknown;
}

/** A shimmering placeholder block: a node still being made, or a "skeleton" node. */
export function Skeleton({ width, height, borderRadius, shape }: SkeletonProps) {
  const radius = shape === 'circle' ? '50%' : sizeOrDefault(borderRadius, 8);
  return (
    <div
      data-testid="skeleton"
      className="shimmer bg-[linear-gradient(90deg,rgba(0,0,0,0.05)_25%,rgba(0,0,0,0.1)_50%,rgba(0,0,0,0.05)_75%)] bg-size-[200%_100%]"
      style={{
        width: sizeOrDefault(width, '100%'),
        height: sizeOrDefault(height, 20),
        borderRadius: radius,
      }}
    />
  );
}
