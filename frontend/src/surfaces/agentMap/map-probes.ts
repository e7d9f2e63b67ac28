import { buildUiContext } from '../../lib/ui-context';
import { registerProbe } from '../../lib/probe-registry';

// The UI-context text a chat request would carry now; what the maps app tells the assistant.
registerProbe('maps', 'uiContext', () => buildUiContext() ?? null);
