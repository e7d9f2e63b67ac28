import { EmbeddedFrame } from './EmbeddedFrame';
import type { FramePlan } from './frame-plan';

export interface MapBoxProps {
  /** The map page's frame; absent draws the coordinates instead. */
  plan: FramePlan | undefined;
  coordinates: string;
  width: number | string;
  height: number;
}

const BOX = 'rounded-md border border-[rgba(0,0,0,0.1)] bg-[rgba(0,0,0,0.04)]';

/** A map page in a box, or the box with "Map: lat,lng" in its middle. */
export function MapBox({ plan, coordinates, width, height }: MapBoxProps) {
  if (plan) {
    return <EmbeddedFrame plan={plan} look={BOX} boxStyle={{ width, height }} />;
  }
  return (
    <div
      data-testid="map"
      className={`${BOX} box-border flex items-center justify-center text-[14px] text-[rgba(0,0,0,0.4)]`}
      style={{ width, height }}
    >
      Map: {coordinates}
    </div>
  );
}
