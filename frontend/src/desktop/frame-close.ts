import { createContext, useContext } from 'react';

// A registered component receives its node and nothing else; what it is drawn in reaches
// it this way instead: the frame's own close action, when it is drawn in a frame.
const FrameCloseContext = createContext<(() => void) | undefined>(undefined);

export const FrameCloseProvider = FrameCloseContext.Provider;

/** Closes the frame the calling component is drawn in; undefined outside a frame. */
export const useFrameClose = (): (() => void) | undefined => useContext(FrameCloseContext);
