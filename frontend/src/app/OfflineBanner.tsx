/** Says that the agent does not answer; it has no buttons and goes away on the next healthy answer. */
export function OfflineBanner() {
  return (
    <div
      role="status"
      style={{
        position: 'fixed',
        top: 16,
        left: '50%',
        transform: 'translateX(-50%)',
        zIndex: 100,
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        padding: '8px 18px',
        background: 'rgba(255,255,255,0.9)',
        backdropFilter: 'blur(20px)',
        WebkitBackdropFilter: 'blur(20px)',
        borderRadius: 12,
        border: '1px solid rgba(0,0,0,0.12)',
        boxShadow: '0 4px 20px rgba(0,0,0,0.15)',
        fontFamily: 'Nunito, sans-serif',
        fontSize: 13,
        color: 'rgba(0,0,0,0.75)',
        whiteSpace: 'nowrap',
      }}
    >
      <span
        aria-hidden="true"
        style={{ width: 8, height: 8, borderRadius: '50%', background: '#FF9500', flex: 'none' }}
      />
      AI core is not responding — reconnecting… Local apps keep working.
    </div>
  );
}
