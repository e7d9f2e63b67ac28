import type { AgentEvent } from '../platform/state-client';
import { repairWidget, showChatResponse, showMapIntent } from './answer-events';
import { spawnWidget } from './desktop-store';
import { addSticky } from './stickies';
import { applySurfaceCommand } from './surfaces';
import { startTour } from './tour/tour';

type Payload = Record<string, unknown>;

const DEFAULT_TITLE = 'Agent UI';

function spawnUi(payload: Payload): void {
  const title =
    typeof payload.query === 'string' && payload.query !== '' ? payload.query : DEFAULT_TITLE;
  const components = Array.isArray(payload.components) ? (payload.components as unknown[]) : [];
  // Every component at once, each a widget of its own.
  for (const component of components) {
    spawnWidget(title, { components: [component] });
  }
}

/** The desktop's one subscriber to agent events; each type it handles has its row here. */
export function handleAgentEvent(event: AgentEvent): void {
  const payload =
    typeof event.payload === 'object' && event.payload !== null ? (event.payload as Payload) : {};
  switch (event.type) {
    case 'SPAWN_STICKY':
      addSticky(payload);
      break;
    case 'SPAWN_UI':
      spawnUi(payload);
      break;
    case 'MAP_INTENT':
      showMapIntent(payload);
      break;
    case 'WIDGET_REPAIRED':
      repairWidget(payload.id, payload.data);
      break;
    case 'CHAT_RESPONSE':
      showChatResponse(payload.content, payload.component);
      break;
    case 'UI_COMMAND':
      applySurfaceCommand(payload.surface, payload.action, payload.params);
      break;
    case 'TELEPATH_TOUR':
      // The agent's own tour takes its cards as they come; an empty list starts nothing.
      if (Array.isArray(payload.components) && payload.components.length > 0) {
        void startTour(payload.components as unknown[]);
      }
      break;
    default:
      break;
  }
}
