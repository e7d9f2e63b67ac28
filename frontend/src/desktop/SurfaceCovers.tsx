/** Shown at the studio's level while the code studio's module loads. */
export function CodeStudioCover() {
  return (
    <div
      data-testid="code-studio-cover"
      className="absolute inset-0 z-surface-high flex items-center justify-center bg-[#141416] font-inter text-[13px] text-[rgba(255,255,255,0.45)]"
    >
      Loading Code Studio…
    </div>
  );
}

/** Shown at the maps' level while the maps app's module loads. */
export function MapsCover() {
  return (
    <div
      data-testid="maps-cover"
      className="absolute inset-[5%] z-surface-high flex items-center justify-center rounded-lg bg-white text-[13px] text-[rgba(0,0,0,0.45)]"
    >
      Loading Maps…
    </div>
  );
}

/**
 * Shown while the chat's module loads: nothing to see, since the chunk comes
 * from the application's own files in a moment; it marks the place for tests.
 */
export function ChatCover() {
  return <div data-testid="chat-cover" className="absolute inset-0" />;
}

/** Shown while the terminal's module loads: an empty place, since the chunk is local and quick. */
export function TerminalCover() {
  return <div data-testid="terminal-cover" className="absolute inset-0" />;
}

/** Shown at the browser's level while its module loads: its plain white page. */
export function BrowserCover({ zIndex }: { zIndex: number }) {
  return (
    <div data-testid="browser-cover" className="absolute inset-0 bg-white" style={{ zIndex }} />
  );
}

/** Shown at the Simulation Studio's level while its module loads: its own plain backdrop. */
export function SimulationStudioCover({ zIndex }: { zIndex: number }) {
  return (
    <div
      data-testid="simulation-studio-cover"
      className="absolute inset-0 bg-[rgba(255,255,255,0.92)] backdrop-blur-[20px]"
      style={{ zIndex }}
    />
  );
}
