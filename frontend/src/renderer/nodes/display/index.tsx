import type { FamilyRenderer } from '../../family';
import { drawerFor } from '../drawer';
import { BASIC_DISPLAY_DRAWERS } from './basics';
import { DISPLAY_COMPONENT_DRAWERS } from './display-components';

/** The display family: the basic nodes and the display components; anything else draws nothing. */
export const renderDisplayNode: FamilyRenderer = (type, node, widgetId) => {
  const draw = drawerFor(BASIC_DISPLAY_DRAWERS, type) ?? drawerFor(DISPLAY_COMPONENT_DRAWERS, type);
  return draw ? draw(node, widgetId, type) : null;
};
