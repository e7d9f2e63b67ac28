import { lazySurface } from '../../../../ui/lazy-surface';
import type { CrewWarRoomProps } from '../../../../widgets/crew-war-room/CrewWarRoom';

/** The crew war room, whose code loads the first time the library opens it. */
export const LazyCrewWarRoom = lazySurface<CrewWarRoomProps>(
  () =>
    import('../../../../widgets/crew-war-room/CrewWarRoom').then((module) => ({
      default: module.CrewWarRoom,
    })),
  <div className="h-[520px] w-[820px] rounded-xl bg-white" />,
);
