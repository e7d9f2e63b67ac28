import { Text } from '@react-three/drei';
import { useMemo } from 'react';
import { parseColor } from '../parse-color';
import type { SimRecord, Vector3 } from '../sim-values';
import labelFont from './assets/DejaVuSans.ttf?url';
import { labelText } from './label-text';

export interface EntityLabelProps {
  label: SimRecord;
  /** The entity's size: the label sits 0.8 × size above it unless given an offset. */
  size: number;
}

/** An entity's floating text, centred both ways with a thin black outline. */
export function EntityLabel({ label, size }: EntityLabelProps) {
  const text = useMemo(
    () => labelText(typeof label.text === 'string' ? label.text : ''),
    [label.text],
  );
  if (text.trim() === '') {
    return null;
  }
  const offset = Array.isArray(label.offset) ? (label.offset as Vector3) : [0, 0.8 * size, 0];
  return (
    <Text
      font={labelFont}
      position={offset as Vector3}
      color={parseColor(label.color, '#ffffff').color}
      fontSize={typeof label.size === 'number' ? label.size : 0.3}
      anchorX="center"
      anchorY="middle"
      outlineWidth={0.012}
      outlineColor="#000000"
    >
      {text}
    </Text>
  );
}
