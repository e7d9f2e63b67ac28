import type { FamilyRenderer } from '../../family';
import { Skeleton } from '../../Skeleton';
import { drawerFor } from '../drawer';
import { BASIC_DISPLAY_DRAWERS } from './basics';

// The display types are drawn here as they land; until then a built-in type
// of this family renders nothing (never the placeholder of an unknown type).
export const renderDisplayNode: FamilyRenderer = (type, node, widgetId) => {
  const basic = drawerFor(BASIC_DISPLAY_DRAWERS, type);
  if (basic) {
    return basic(node, widgetId, type);
  }
  if (type === 'skeleton' || type === 'shimmer') {
    return (
      <Skeleton
        width={node.width}
        height={node.height}
        borderRadius={node.borderRadius}
        shape={node.shape}
      />
    );
  }
  return null;
};
