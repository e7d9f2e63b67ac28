import type { MouseEvent } from 'react';
import type { FileItem } from './explorer-model';

/** What a press on an item does, in either view. */
export interface ItemActions {
  onClick: (item: FileItem, event: MouseEvent) => void;
  onOpen: (item: FileItem) => void;
  onMenu: (item: FileItem, event: MouseEvent) => void;
}

/**
 * The pointer handlers of one item: click selects, double-click opens,
 * right-click opens the item menu. None reaches the view behind, whose own
 * click closes menus and whose right-click opens the background menu.
 */
export function itemHandlers(item: FileItem, actions: ItemActions) {
  return {
    onClick: (event: MouseEvent) => {
      event.stopPropagation();
      actions.onClick(item, event);
    },
    onDoubleClick: () => {
      actions.onOpen(item);
    },
    onContextMenu: (event: MouseEvent) => {
      event.preventDefault();
      event.stopPropagation();
      actions.onMenu(item, event);
    },
  };
}
