import { getStateClient } from '../platform/state-client';
import type { SurfaceId } from '../surfaces/surface-contract';

type IntentAction = 'open' | 'close' | 'toggle';

interface IntentSurface {
  pattern: RegExp;
  surface: SurfaceId;
  spoken: string;
  params?: Record<string, unknown>;
  closeOnly?: boolean;
}

// Tried in order; each pattern must match the whole lower-cased phrase. Settings is no
// surface of its own: it is the agents dashboard's settings tab, so "open settings"
// opens that tab instead of confirming something that never opens.
const SURFACES: readonly IntentSurface[] = [
  { pattern: /^(?:tarni\s+)?chat$/, surface: 'revedEvev', spoken: 'Reved Evev' },
  { pattern: /^code\s*studio$/, surface: 'codeStudio', spoken: 'Code Studio' },
  { pattern: /^(?:web\s+)?browser$/, surface: 'browserApp', spoken: 'the browser' },
  {
    pattern: /^file\s*(?:explorer|manager)?$|^files$/,
    surface: 'fileExplorer',
    spoken: 'File Explorer',
  },
  { pattern: /^terminal$/, surface: 'terminal', spoken: 'the terminal' },
  {
    pattern: /^settings$/,
    surface: 'agentsDashboard',
    spoken: 'Settings',
    params: { tab: 'settings' },
  },
  {
    pattern: /^notifications?(?:\s+center|\s+dashboard)?$/,
    surface: 'notificationDashboard',
    spoken: 'notifications',
  },
  {
    pattern: /^sim(?:ulation)?\s*studio$/,
    surface: 'simulationStudio',
    spoken: 'Simulation Studio',
  },
  { pattern: /^control\s*center$/, surface: 'controlCenter', spoken: 'Control Center' },
  { pattern: /^app\s*launcher$|^launcher$/, surface: 'appLauncher', spoken: 'the app launcher' },
  {
    pattern: /^clipboard(?:\s+history)?$/,
    surface: 'clipboardHistory',
    spoken: 'clipboard history',
  },
  {
    pattern: /^agents?(?:\s+dashboard)?$/,
    surface: 'agentsDashboard',
    spoken: 'the Agents dashboard',
  },
  {
    pattern: /^(?:file\s+)?preview$/,
    surface: 'filePreview',
    spoken: 'the preview',
    closeOnly: true,
  },
];

const VERBS: Readonly<Record<string, IntentAction>> = {
  open: 'open',
  show: 'open',
  launch: 'open',
  start: 'open',
  close: 'close',
  hide: 'close',
  dismiss: 'close',
  toggle: 'toggle',
};

const SPOKEN_VERB: Readonly<Record<IntentAction, string>> = {
  open: 'Opening',
  close: 'Closing',
  toggle: 'Toggling',
};

const UTTERANCE =
  /^(open|show|launch|start|close|hide|dismiss|toggle)\s+(?:the\s+|my\s+)?(.+?)[\s.!]*$/i;

export interface VoiceIntent {
  /** The confirmation to speak. */
  spoken: string;
}

/**
 * "Open the terminal." and the like: raises the surface command locally, exactly as
 * the agent's own, and returns the line that confirms it; anything else is no intent
 * and goes on to the agent as a question.
 */
export function matchVoiceIntent(utterance: string): VoiceIntent | null {
  const match = UTTERANCE.exec(utterance.trim());
  if (!match) return null;
  const action = VERBS[(match[1] ?? '').toLowerCase()];
  const phrase = (match[2] ?? '').trim().toLowerCase();
  const entry = SURFACES.find((s) => s.pattern.test(phrase));
  if (!action || !entry || (entry.closeOnly && action !== 'close')) return null;
  getStateClient().dispatchLocalEvent({
    type: 'UI_COMMAND',
    payload: { action, surface: entry.surface, params: { ...entry.params } },
  });
  return { spoken: `${SPOKEN_VERB[action]} ${entry.spoken}.` };
}
