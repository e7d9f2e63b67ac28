interface TableViewProps {
  headers: readonly string[];
  rows: readonly (readonly string[])[];
  total: number;
}

export function TableView({ headers, rows, total }: TableViewProps) {
  if (headers.length === 0 || rows.length === 0) {
    return <div className="p-6 text-grey">No data found</div>;
  }
  const fit = (row: readonly string[]) =>
    Array.from({ length: headers.length }, (_, i) => row[i] ?? '');
  const cell =
    'max-w-[240px] overflow-hidden text-ellipsis whitespace-nowrap border-b border-black/10 px-3 py-1.5 text-left';
  return (
    <div className="flex h-full flex-col" data-testid="preview-table">
      {total > 0 && (
        <div className="px-4 py-2 text-[13px] text-grey">
          Showing {rows.length} of {total} rows · {headers.length} columns
        </div>
      )}
      <div className="min-h-0 flex-1 overflow-auto">
        <table className="border-collapse text-[13px] text-ink">
          <thead className="sticky top-0 bg-surface-grey">
            <tr>
              {headers.map((header, i) => (
                <th key={i} className={`${cell} font-semibold`} title={header}>
                  {header}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, r) => (
              <tr key={r}>
                {fit(row).map((value, i) => (
                  <td key={i} className={cell} title={value}>
                    {value}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
