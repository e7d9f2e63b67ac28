import { toCssColor } from '../../colors';
import type { FamilyRenderer } from '../../family';
import { toNumber } from '../../fields';
import { textField } from '../field-text';
import { ChartCard } from './ChartCard';
import { Gauge } from './Gauge';
import { Sparkline } from './Sparkline';

// A sparkline's values that are present but not a list cannot be drawn: the throw puts the
// core's error box in the node's place.
function sparklineValues(values: unknown): number[] {
  if (values === undefined || values === null) {
    return [0];
  }
  if (!Array.isArray(values)) {
    throw new TypeError('a sparkline\'s "values" must be a list');
  }
  return values.map((v) => toNumber(v) ?? 0);
}

/** The charts: the animated gauge, the sparkline and the chart card. */
export const renderChartsNode: FamilyRenderer = (type, node) => {
  switch (type) {
    case 'gauge':
      return (
        <Gauge
          value={toNumber(node.value) ?? 0}
          max={toNumber(node.max) ?? 100}
          label={textField(node.label) ?? ''}
          color={toCssColor(node.color, '#007AFF')}
          size={toNumber(node.size) ?? 120}
        />
      );
    case 'sparkline':
      return (
        <Sparkline
          values={sparklineValues(node.values)}
          color={toCssColor(node.color, '#34C759')}
          width={toNumber(node.width) ?? 100}
          height={toNumber(node.height) ?? 40}
        />
      );
    case 'chart':
      return <ChartCard node={node} />;
    default:
      return null;
  }
};
