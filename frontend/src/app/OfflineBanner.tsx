/** Says that the agent does not answer; it has no buttons and goes away on the next healthy answer. */
export function OfflineBanner() {
  return (
    <div
      role="status"
      className="fixed top-4 left-1/2 z-banner flex -translate-x-1/2 items-center gap-2 rounded-md border border-[rgba(0,0,0,0.12)] bg-[rgba(255,255,255,0.9)] px-[18px] py-2 font-nunito text-[13px] whitespace-nowrap text-[rgba(0,0,0,0.75)] shadow-[0_4px_20px_rgba(0,0,0,0.15)] backdrop-blur-[20px]"
    >
      <span aria-hidden="true" className="h-2 w-2 flex-none rounded-full bg-orange" />
      AI core is not responding — reconnecting… Local apps keep working.
    </div>
  );
}
