/** Stands in for the desktop until it exists: the product name, centred. */
export function DesktopPlaceholder() {
  return (
    <main className="flex h-full w-full items-center justify-center bg-linear-to-b from-white to-[#e9e9f0]">
      <div className="flex flex-col items-center gap-3">
        <h1 className="font-['Nunito_Sans'] text-6xl font-bold tracking-tight text-(--color-on-surface)">
          DevodIZ
        </h1>
        <span className="h-1 w-12 rounded-full bg-(--color-primary)" aria-hidden="true" />
      </div>
    </main>
  );
}
