import { registerProbe } from '../lib/probe-registry';
import { addContentWidget, addFailingWidget } from './probe-widgets';

// Places a desktop widget that throws its text while rendering; returns its id.
registerProbe('desktop', 'showFailingWidget', addFailingWidget);
// Places a desktop widget that draws generated content (content, widgetId); returns its id.
registerProbe('desktop', 'showContent', addContentWidget);
