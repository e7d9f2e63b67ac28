import { useEffect } from 'react';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { getStateClient } from '../platform/state-client';
import { GeneratedContent } from '../renderer/GeneratedContent';
import { useProbeWidgets } from './probe-widgets';

export interface DesktopPlaceholderProps {
  /** Index of the workspace shown first: 0 in the main window, 1 on the second screen. */
  initialWorkspace?: number;
}

function FailingWidget({ failure }: { failure: string }): never {
  throw new Error(failure);
}

/**
 * Stands in for the desktop until it exists: the product name, centred, and
 * any probe widgets, each in its own failure frame. Connects the page's agent
 * event client when it mounts.
 */
export function DesktopPlaceholder({ initialWorkspace = 0 }: DesktopPlaceholderProps) {
  const probeWidgets = useProbeWidgets();

  useEffect(() => {
    void getStateClient().connect();
  }, []);

  return (
    <main
      data-testid="desktop"
      data-workspace={initialWorkspace}
      className="flex h-full w-full items-center justify-center bg-linear-to-b from-white to-[#e9e9f0]"
    >
      <div className="flex flex-col items-center gap-3">
        <h1 className="font-['Nunito_Sans'] text-6xl font-bold tracking-tight text-(--color-on-surface)">
          DevodIZ
        </h1>
        <span className="h-1 w-12 rounded-full bg-(--color-primary)" aria-hidden="true" />
        {probeWidgets.length > 0 && (
          <div className="mt-6 flex gap-4">
            {probeWidgets.map((widget) => (
              <div
                key={widget.id}
                data-testid="widget-frame"
                data-probe={widget.kind}
                className={widget.kind === 'failing' ? 'h-48 w-64' : 'min-h-48 w-64'}
              >
                <ErrorBoundary>
                  {widget.kind === 'failing' ? (
                    <FailingWidget failure={widget.failure} />
                  ) : (
                    <GeneratedContent data={widget.content} widgetId={widget.widgetId} />
                  )}
                </ErrorBoundary>
              </div>
            ))}
          </div>
        )}
      </div>
    </main>
  );
}
