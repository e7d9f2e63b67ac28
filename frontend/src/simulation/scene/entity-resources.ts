import { useEffect, useMemo } from 'react';
import type { BufferGeometry, Material, Texture } from 'three';
import type { SimRecord } from '../sim-values';
import { buildGeometry } from './build-geometry';
import { makeEntityMaterial } from './entity-material';
import { makePatternTexture } from './pattern-texture';
import { useKept } from './use-kept';

/** The entity's shape, kept while its `geo`, `size` and the text of its `geoParams` stay. */
export function useEntityShape(geo: unknown, size: unknown, geoParams: unknown): BufferGeometry {
  const key = `${String(geo)}\n${String(size)}\n${JSON.stringify(geoParams ?? null)}`;
  return useKept(key, () => buildGeometry(geo, size, geoParams));
}

/** The entity's pattern texture, kept while the text of its `texture` stays; null for none. */
export function useEntityTexture(texture: unknown): Texture | null {
  return useKept(JSON.stringify(texture ?? null), () => makePatternTexture(texture));
}

/**
 * The entity's material, rebuilt with its other values (the normalized spec gives a new
 * material record with each new spec) and disposed when replaced; its texture is not its own.
 */
export function useEntityMaterial(
  material: SimRecord,
  wireframe: boolean,
  map: Texture | null,
): Material {
  const made = useMemo(
    () => makeEntityMaterial(material, wireframe, map),
    [material, wireframe, map],
  );
  useEffect(
    () => () => {
      made.dispose();
    },
    [made],
  );
  return made;
}
