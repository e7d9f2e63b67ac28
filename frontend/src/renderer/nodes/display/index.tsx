import type { FamilyRenderer } from '../../family';
import { renderDisplayComponent } from './display-components';

// The display types are drawn here as they land; until then a built-in type
// of this family renders nothing (never the placeholder of an unknown type).
export const renderDisplayNode: FamilyRenderer = (type, node, widgetId) =>
  renderDisplayComponent(type, node, widgetId) ?? null;
