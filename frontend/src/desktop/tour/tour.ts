import { isPlainObject } from '../../lib/plain-object';
import { speak } from '../../platform/voice';
import { voiceStore } from '../chat-bar/desktop-voice';
import { clearDesktop } from '../clear-desktop';
import { openDetailView, openDetailViewOf } from '../detail-actions';
import { desktopStore, selectWidget, setHighlightedWidget, spawnWidget } from '../desktop-store';
import { kindOf, narrationOf, positionPrefix, type TourCard } from './tour-cards';
import { parseTourCommand, type TourCommand } from './tour-commands';

/** The pause before the first card, so the cleared desktop has filled with the cards. */
export const FIRST_CARD_MS = 1500;
/** How long each card stays when nothing is spoken. */
export const SILENT_CARD_MS = 5000;
/** The pause after a narration has been spoken. */
export const AFTER_SPEECH_MS = 800;
/** A narration whose speech never starts (speech failed, no voice) holds the tour this long. */
export const SPEECH_START_LIMIT_MS = 20_000;

const CARD_TITLE = 'Catch up';
const WELCOME =
  "Here's your catch-up. I'll walk you through each card — interrupt me anytime to open one, skip ahead, or stop.";

interface TourState {
  cards: TourCard[];
  index: number;
  paused: boolean;
  awaitingSpeech: boolean;
  timer: ReturnType<typeof setTimeout> | undefined;
}

let tour: TourState | null = null;
// Each start, so that a start overtaken by a newer one (while its desktop is clearing) stops.
let starts = 0;

const speakerOn = () => voiceStore.get().speakerOn;
const speaking = () => voiceStore.get().speaking;
const say = (text: string, interrupt: boolean) => {
  speak(text, interrupt).catch(() => undefined);
};

function clearTimer(): void {
  if (tour) {
    clearTimeout(tour.timer);
    tour.timer = undefined;
  }
}

function later(ms: number, step: () => void): void {
  if (!tour) return;
  clearTimer();
  tour.timer = setTimeout(step, ms);
}

export const tourRunning = (): boolean => tour !== null;

/** The running tour's cards and index, for tests and the voice layer's hooks. */
export const tourState = (): Readonly<Pick<TourState, 'cards' | 'index' | 'paused'>> | null =>
  tour && { cards: tour.cards, index: tour.index, paused: tour.paused };

/** Ends the tour: its timer, its state and the highlight go; `line` is said when given. */
export function endTour(line?: string): void {
  if (!tour) return;
  clearTimer();
  tour = null;
  setHighlightedWidget(null);
  if (line !== undefined && speakerOn()) say(line, true);
}

/** Shows card `index`: highlighted, narrated or shown for a while, then the next. */
export function showTourCard(index: number): void {
  if (!tour) return;
  clearTimer();
  const card = tour.cards[index];
  if (!card) {
    endTour("That's everything on your desktop.");
    return;
  }
  tour.index = index;
  tour.paused = false;
  setHighlightedWidget(card.widgetId);
  const stillHere = () => tour?.index === index && !tour.paused;
  if (speakerOn()) {
    tour.awaitingSpeech = !speaking();
    say(card.narration, false);
    later(SPEECH_START_LIMIT_MS, () => {
      if (stillHere() && tour?.awaitingSpeech) showTourCard(index + 1);
    });
  } else {
    later(SILENT_CARD_MS, () => {
      if (stillHere()) showTourCard(index + 1);
    });
  }
}

/** `voice-speaking`: a narration began, or speech ended and the tour moves on. */
export function tourSpeakingChanged(on: boolean): void {
  if (!tour) return;
  if (on) {
    tour.awaitingSpeech = false;
    return;
  }
  if (tour.paused || tour.awaitingSpeech || tour.index < 0) return;
  later(AFTER_SPEECH_MS, () => {
    if (tour && !tour.paused && !speaking()) showTourCard(tour.index + 1);
  });
}

/** Puts the catch-up cards on a cleared desktop and walks through them. */
export async function startTour(components: readonly unknown[]): Promise<void> {
  endTour();
  starts += 1;
  const mine = starts;
  await clearDesktop();
  if (mine !== starts) return;
  // A card that is not an object would make no widget: it is left out before counting.
  const comps = components.filter(isPlainObject);
  const cards = comps.map((comp, i): TourCard => {
    const widgetId = spawnWidget(CARD_TITLE, { components: [comp] });
    const { kind, spokenName } = kindOf(comp);
    let narration: string;
    try {
      narration = narrationOf(comp, kind);
    } catch {
      narration = 'Another card on your desktop.';
    }
    return {
      widgetId,
      comp,
      kind,
      spokenName,
      narration: positionPrefix(i, comps.length) + narration,
    };
  });
  tour = { cards, index: -1, paused: false, awaitingSpeech: false, timer: undefined };
  if (speakerOn()) say(WELCOME, true);
  later(FIRST_CARD_MS, () => {
    showTourCard(0);
  });
}

/** Carries out a spoken tour command. */
export function runTourCommand(command: TourCommand): void {
  if (!tour) return;
  const { index, cards } = tour;
  switch (command.kind) {
    case 'stop':
      endTour('Okay, ending the tour.');
      break;
    case 'next':
      showTourCard(index + 1);
      break;
    case 'previous':
      showTourCard(Math.max(0, index - 1));
      break;
    case 'resume':
      showTourCard(Math.max(0, index));
      break;
    case 'open': {
      const card = cards[command.index];
      endTour();
      if (!card) return;
      if (speakerOn()) say(`Opening the ${card.spokenName}.`, true);
      const state = desktopStore.get();
      const onDesktop = state.workspaces[state.current]?.widgets.some(
        (w) => w.id === card.widgetId,
      );
      if (onDesktop) {
        selectWidget(card.widgetId);
        openDetailView(card.widgetId);
      } else {
        openDetailViewOf({ components: [card.comp] });
      }
      break;
    }
  }
}

/** While a tour runs, a spoken line is tried as a tour command; true when it was one. */
export function offerToTour(utterance: string): boolean {
  if (!tour) return false;
  const command = parseTourCommand(utterance, tour.cards, Math.max(0, tour.index));
  if (!command) return false;
  runTourCommand(command);
  return true;
}

/** An utterance is being handled: the tour holds still until it is decided. */
export function pauseTour(): void {
  if (!tour) return;
  tour.paused = true;
  clearTimer();
}

/** The desktop went away: the tour is forgotten without a word. */
export function forgetTour(): void {
  starts += 1;
  endTour();
}
