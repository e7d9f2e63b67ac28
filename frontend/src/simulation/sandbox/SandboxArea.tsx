import { HostMessage } from '../HostMessage';
import type { SandboxRunState } from './useSandboxRun';

/** What `useSandboxRun` gave the host, and the area's own test id and look. */
export interface SandboxAreaProps extends SandboxRunState {
  testId?: string;
  className?: string;
}

/**
 * A drawing host's area: the element its sandbox frame fills, and the host's message over it.
 * `data-drawn` marks the area once the current run has drawn its first frame.
 */
export function SandboxArea({
  hostRef,
  message,
  drawn,
  testId,
  className = 'relative h-full w-full overflow-hidden',
}: SandboxAreaProps) {
  return (
    <div data-testid={testId} data-drawn={drawn ? 'true' : undefined} className={className}>
      <div ref={hostRef} className="absolute inset-0" />
      {message !== null && <HostMessage text={message} />}
    </div>
  );
}
