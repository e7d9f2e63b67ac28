export interface TabPlaceholderProps {
  label: string;
}

/** The page of a tab whose view is not there yet: its title on an empty page. */
export function TabPlaceholder({ label }: TabPlaceholderProps) {
  return (
    <section data-testid="dashboard-tab-placeholder" className="p-8">
      <h2 className="m-0 text-2xl font-bold text-ink">{label}</h2>
    </section>
  );
}
