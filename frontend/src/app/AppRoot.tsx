import { useEffect } from 'react';
import { Desktop } from '../desktop/Desktop';
import { agentOffline } from '../lib/agent-offline';
import { isSecondScreen } from '../platform/screen';
import { Updater } from '../updater/Updater';
import { CrashScreen } from './CrashScreen';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { OfflineBanner } from './OfflineBanner';
import { StartupGate } from './StartupGate';
import { useGlobalFailureCapture } from './useGlobalFailureCapture';
import { useHealthPoll } from './useHealthPoll';

/**
 * The root of both desktop windows: the start screen until the agent answers
 * (or the user enters anyway), then the desktop. The main window adds the
 * updater and, while the agent does not answer, the offline banner. A failure
 * that escapes every inner boundary replaces everything with the crash screen.
 */
export function AppRoot() {
  useGlobalFailureCapture();
  const { healthy, timeoutReached, bannerWanted, entered, enterAnyway } = useHealthPoll();
  const second = isSecondScreen();
  const offline = bannerWanted || !healthy;
  useEffect(() => {
    agentOffline.set(offline);
  }, [offline]);

  return (
    <ErrorBoundary fallback={<CrashScreen />}>
      {entered ? (
        <>
          <Desktop initialWorkspace={second ? 1 : 0} />
          {!second && <Updater />}
          {!second && offline && <OfflineBanner />}
        </>
      ) : (
        <StartupGate timeoutReached={timeoutReached} onContinueAnyway={enterAnyway} />
      )}
    </ErrorBoundary>
  );
}
