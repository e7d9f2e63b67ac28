import { EmbeddedFrame } from './EmbeddedFrame';
import type { FramePlan } from './frame-plan';

export interface MapBoxProps {
  /** The map page's frame; absent draws the coordinates instead. */
  plan: FramePlan | undefined;
  coordinates: string;
  width: number | string;
  height: number;
}

const BOX = {
  background: 'rgba(0,0,0,0.04)',
  borderRadius: 12,
  border: '1px solid rgba(0,0,0,0.1)',
} as const;

/** A map page in a box, or the box with "Map: lat,lng" in its middle. */
export function MapBox({ plan, coordinates, width, height }: MapBoxProps) {
  if (plan) {
    return <EmbeddedFrame plan={plan} boxStyle={{ ...BOX, width, height }} />;
  }
  return (
    <div
      data-testid="map"
      style={{
        ...BOX,
        width,
        height,
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        fontSize: 14,
        color: 'rgba(0,0,0,0.4)',
      }}
    >
      Map: {coordinates}
    </div>
  );
}
