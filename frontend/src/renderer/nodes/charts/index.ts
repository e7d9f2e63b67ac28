import type { FamilyRenderer } from '../../family';

// The charts types are drawn here as they land; until then a built-in type of
// this family renders nothing (never the placeholder of an unknown type).
export const renderChartsNode: FamilyRenderer = () => null;
