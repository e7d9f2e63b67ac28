/** Replaces the whole screen when the desktop itself failed; its button reloads the page. */
export function CrashScreen() {
  return (
    <div
      role="alert"
      className="fixed inset-0 flex flex-col items-center justify-center bg-surface-grey text-ink [font-family:sans-serif]"
    >
      <h1 className="mb-2 text-[24px] text-red">System Crash</h1>
      <p className="mb-6 opacity-70">
        The desktop environment orchestrator encountered a critical failure.
      </p>
      <button
        type="button"
        onClick={() => {
          window.location.reload();
        }}
        className="cursor-pointer rounded-sm border-none bg-red px-6 py-2.5 text-[14px] font-semibold text-white"
      >
        Reboot DevodIZ
      </button>
    </div>
  );
}
