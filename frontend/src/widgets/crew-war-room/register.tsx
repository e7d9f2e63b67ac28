import { registerComponent, type RegisteredNodeProps } from '../../renderer/registry';
import { lazySurface } from '../../ui/lazy-surface';

// The room is large and seldom opened: its code loads when one is first shown.
const CrewWarRoomNode = lazySurface<RegisteredNodeProps>(
  () => import('./CrewWarRoom').then((module) => ({ default: module.CrewWarRoomNode })),
  <div className="h-[520px] w-[820px] rounded-xl bg-white" />,
);

registerComponent('crew_war_room', CrewWarRoomNode);
