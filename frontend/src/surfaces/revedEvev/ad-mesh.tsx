import type { ReactNode } from 'react';

// The advertising SDK has no package here: its provider and in-text container draw their
// children unchanged and its notices do nothing, so nothing reaches a network.

/** The publisher key is a setting of the interface, empty unless a build sets it. */
export const AD_PUBLISHER_KEY: string =
  (import.meta.env.VITE_ADMESH_PUBLISHER_KEY as string | undefined) ?? '';

export function AdMeshProvider({
  children,
}: {
  apiKey: string;
  sessionId: string;
  children: ReactNode;
}) {
  return <>{children}</>;
}

export function AdMeshInText({
  children,
}: {
  messageId: string;
  query: string;
  fallbackFormat: 'tail';
  children: ReactNode;
}) {
  return <>{children}</>;
}

/** Streaming of `messageId` started in `sessionId`: nothing to tell, there is no SDK. */
export const adStreamingStarted: (messageId: string, sessionId: string) => void = () => undefined;

/** Streaming of `messageId` completed in `sessionId`: nothing to tell, there is no SDK. */
export const adStreamingCompleted: (messageId: string, sessionId: string) => void = () => undefined;
