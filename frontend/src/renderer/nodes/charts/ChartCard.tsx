import type { ReactNode } from 'react';
import { toNumber } from '../../fields';
import { textField } from '../field-text';
import { WHITE_CARD } from '../looks';
import { AxisBarChart } from './AxisBarChart';
import { BarChart } from './BarChart';
import { chartData } from './chart-entries';
import { LineChart } from './LineChart';
import { PieChart } from './PieChart';

export interface ChartCardProps {
  node: Record<string, unknown>;
}

function drawing(node: Record<string, unknown>): ReactNode {
  const data = chartData(node);
  // Drawn on its own (not through a validated list, whose defaults say "line"), a chart
  // without a subtype is a pie.
  const subtype = node.subtype ?? 'pie';
  switch (subtype) {
    case 'pie':
      return <PieChart data={data} />;
    case 'bar_grouped':
      return <AxisBarChart data={data} labels={node.labels} maxY={toNumber(node.maxY)} />;
    case 'line':
    case 'scatter':
      return <LineChart data={data} scatter={subtype === 'scatter'} />;
    default:
      return <BarChart data={data} />;
  }
}

/** A titled white card holding the drawing its subtype selects; any other subtype is a bar chart. */
export function ChartCard({ node }: ChartCardProps) {
  const title = textField(node.title) ?? '';
  return (
    <div data-testid="chart-card" className={`${WHITE_CARD} my-2 rounded-xl p-6`}>
      {title !== '' && (
        <div className="mb-5 font-nunito text-[18px] font-bold text-ink">{title}</div>
      )}
      {drawing(node)}
    </div>
  );
}
