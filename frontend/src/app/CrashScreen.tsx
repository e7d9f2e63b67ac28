/** Replaces the whole screen when the desktop itself failed; its button reloads the page. */
export function CrashScreen() {
  return (
    <div
      role="alert"
      style={{
        position: 'fixed',
        inset: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        background: '#F2F2F7',
        color: '#1d1d1f',
        fontFamily: 'sans-serif',
      }}
    >
      <h1 style={{ color: '#FF3B30', fontSize: 24, margin: '0 0 8px' }}>System Crash</h1>
      <p style={{ opacity: 0.7, margin: '0 0 24px' }}>
        The desktop environment orchestrator encountered a critical failure.
      </p>
      <button
        type="button"
        onClick={() => {
          window.location.reload();
        }}
        style={{
          padding: '10px 24px',
          background: '#FF3B30',
          color: 'white',
          border: 'none',
          borderRadius: 8,
          fontSize: 14,
          fontWeight: 600,
          cursor: 'pointer',
        }}
      >
        Reboot DevodIZ
      </button>
    </div>
  );
}
