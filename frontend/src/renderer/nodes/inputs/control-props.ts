import type { NodeObject } from '../../family';

/** What every input control is drawn with: its node and the widget whose content holds it. */
export interface ControlProps {
  node: NodeObject;
  widgetId: string | undefined;
}
