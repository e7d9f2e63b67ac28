import { registerTourHooks } from '../../voice/tour-hooks';
import { isCatchUpRequest } from './catch-up-request';
import { runCatchUp } from './run-catch-up';
import {
  forgetTour,
  offerToTour,
  pauseTour,
  tourRunning,
  tourSpeakingChanged,
  endTour,
} from './tour';

/** Hands the tour to the desktop's voice handling while the desktop is mounted. */
export function installTour(): () => void {
  const unregister = registerTourHooks({
    isRunning: tourRunning,
    pause: pauseTour,
    offer: offerToTour,
    endSilently: () => {
      endTour();
    },
    isCatchUpRequest,
    startCatchUp: () => {
      void runCatchUp();
    },
    speakingChanged: tourSpeakingChanged,
  });
  return () => {
    unregister();
    forgetTour();
  };
}
