import type { FamilyRenderer } from '../../family';
import { Skeleton } from '../../Skeleton';

// The display types are drawn here as they land; until then a built-in type
// of this family renders nothing (never the placeholder of an unknown type).
export const renderDisplayNode: FamilyRenderer = (type, node) => {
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
