import { entryColor, entryValue } from './chart-entries';
import { pieSlices } from './chart-geometry';

/** A 200 × 200 pie of the entries' values, from the top clockwise. */
export function PieChart({ data }: { data: readonly unknown[] }) {
  const slices = pieSlices(data.map((entry) => entryValue(entry)));
  return (
    <svg data-testid="chart-pie" width={200} height={200} viewBox="0 0 200 200" aria-hidden="true">
      {slices.map(({ path, index }) => {
        const fill = entryColor(data[index], index);
        return path === undefined ? (
          <circle key={index} data-testid="pie-slice" cx={100} cy={100} r={100} fill={fill} />
        ) : (
          <path key={index} data-testid="pie-slice" d={path} fill={fill} />
        );
      })}
    </svg>
  );
}
