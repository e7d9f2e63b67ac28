import type { ReactNode } from 'react';
import { toNumber } from '../../fields';
import { textField } from '../field-text';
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
    <div
      data-testid="chart-card"
      style={{
        margin: '8px 0',
        padding: 24,
        borderRadius: 24,
        background: 'white',
        boxShadow: '0 4px 10px rgba(0,0,0,0.05)',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
      }}
    >
      {title !== '' && (
        <div
          style={{
            fontFamily: 'Nunito, sans-serif',
            fontSize: 18,
            fontWeight: 'bold',
            color: '#1D1D1F',
            marginBottom: 20,
          }}
        >
          {title}
        </div>
      )}
      {drawing(node)}
    </div>
  );
}
