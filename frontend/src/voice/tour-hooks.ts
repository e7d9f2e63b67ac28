/**
 * What the desktop's voice handling asks of the catch-up tour. The tour registers
 * these when it exists; until then no tour ever runs and nothing is a catch-up request.
 */
export interface TourHooks {
  isRunning: () => boolean;
  pause: () => void;
  /** Offers an utterance to the running tour's commands; true when the tour took it. */
  offer: (utterance: string) => boolean;
  /** Ends a running tour without a word. */
  endSilently: () => void;
  isCatchUpRequest: (utterance: string) => boolean;
  startCatchUp: () => void;
  /** The last `voice-speaking` value; the tour moves on when a narration ends. */
  speakingChanged: (speaking: boolean) => void;
}

const noTour: TourHooks = {
  isRunning: () => false,
  pause: () => undefined,
  offer: () => false,
  endSilently: () => undefined,
  isCatchUpRequest: () => false,
  startCatchUp: () => undefined,
  speakingChanged: () => undefined,
};

let hooks: TourHooks = noTour;

/** The tour registers itself; returns the function that unregisters it. */
export function registerTourHooks(given: TourHooks): () => void {
  hooks = given;
  return () => {
    if (hooks === given) hooks = noTour;
  };
}

export const tourHooks = (): TourHooks => hooks;
