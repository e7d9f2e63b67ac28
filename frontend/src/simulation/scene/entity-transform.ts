import { normalizedVector, type SimRecord, type Vector3 } from '../sim-values';
import { shapeName } from './build-geometry';

const ORIGIN: Vector3 = [0, 0, 0];

/** The scale an entity's group is drawn with: a diamond is drawn half as tall again. */
export function entityScale(entity: SimRecord): Vector3 {
  const transform = (entity.transform ?? {}) as SimRecord;
  const given = transform.scale;
  const scale: Vector3 =
    typeof given === 'number' ? [given, given, given] : normalizedVector(given, [1, 1, 1]);
  return shapeName(entity.geo) === 'diamond' ? [scale[0], scale[1] * 1.5, scale[2]] : scale;
}

/**
 * The position an entity's group is drawn at: its transform's, or the origin for a group held
 * by a physics body, which carries the position itself.
 */
export function entityPosition(entity: SimRecord, inBody: boolean): Vector3 {
  if (inBody) {
    return ORIGIN;
  }
  const transform = (entity.transform ?? {}) as SimRecord;
  return normalizedVector(transform.position, ORIGIN);
}
