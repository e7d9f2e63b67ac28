import { createContext } from 'react';

/**
 * The scale of the widget layer the frames are drawn in. Pointer offsets are
 * divided by it, so that a dragged frame stays under the pointer at any scale.
 */
export const LayerScaleContext = createContext(1);
