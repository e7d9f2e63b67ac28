import type { FamilyRenderer } from '../../family';
import { BOX_DRAWERS } from './boxes';
import { drawerFor, type DrawerTable } from '../drawer';
import { FLEX_DRAWERS } from './flex';
import { GestureWrapper } from './GestureWrapper';
import { MARK_DRAWERS } from './marks';
import { STACK_DRAWERS } from './stack';
import { TEXT_DRAWERS } from './text';

const gesture: DrawerTable[string] = (node, widgetId) => (
  <GestureWrapper node={node} widgetId={widgetId} />
);

const LAYOUT_DRAWERS: DrawerTable = {
  ...TEXT_DRAWERS,
  ...FLEX_DRAWERS,
  ...STACK_DRAWERS,
  ...BOX_DRAWERS,
  ...MARK_DRAWERS,
  gesture_detector: gesture,
  inkwell: gesture,
  ink_response: gesture,
  listener: gesture,
};

/** Text, layout and the plain marks (icon, divider, spacer): drawn without state of their own. */
export const renderLayoutNode: FamilyRenderer = (type, node, widgetId) =>
  drawerFor(LAYOUT_DRAWERS, type)?.(node, widgetId, type) ?? null;
