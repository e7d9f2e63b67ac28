import { registerProbe } from '../lib/probe-registry';
import { addFailingWidget } from './probe-widgets';

// Places a desktop widget that throws its text while rendering; returns its id.
registerProbe('desktop', 'showFailingWidget', addFailingWidget);
