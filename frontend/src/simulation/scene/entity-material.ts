import {
  BackSide,
  DoubleSide,
  FrontSide,
  MeshBasicMaterial,
  MeshLambertMaterial,
  MeshMatcapMaterial,
  MeshNormalMaterial,
  MeshPhongMaterial,
  MeshPhysicalMaterial,
  MeshStandardMaterial,
  MeshToonMaterial,
  type Material,
  type Side,
  type Texture,
} from 'three';
import { parseColor } from '../parse-color';
import { finiteOr, type SimRecord } from '../sim-values';

const DEFAULT_ENTITY_COLOR = '#4a9eff';

function sideOf(side: unknown): Side {
  return side === 'double' ? DoubleSide : side === 'back' ? BackSide : FrontSide;
}

/**
 * The material of an entity's normalized `material` with the view's wireframe switch; `map`
 * is its pattern texture, owned by the caller (the material never disposes it).
 */
export function makeEntityMaterial(
  material: SimRecord,
  viewWireframe: boolean,
  map: Texture | null,
): Material {
  const wireframe = viewWireframe || material.wireframe === true;
  const side = sideOf(material.side);
  const flatShading = material.flatShading === true;
  if (material.type === 'normal') {
    return new MeshNormalMaterial({ wireframe, side, flatShading });
  }
  const colour = parseColor(material.color, DEFAULT_ENTITY_COLOR);
  const opacity = finiteOr(material.opacity, colour.opacity);
  const transmission = finiteOr(material.transmission, 0);
  const common = {
    color: colour.color,
    wireframe,
    opacity,
    transparent: opacity < 1 || transmission > 0,
    side,
    map,
  };
  const emissive = {
    emissive: parseColor(material.emissive ?? '#000000', '#000000').color,
    emissiveIntensity: finiteOr(material.emissiveIntensity, 0),
  };
  switch (material.type) {
    case 'basic':
      return new MeshBasicMaterial(common);
    case 'matcap':
      return new MeshMatcapMaterial({ ...common, flatShading });
    case 'toon':
      return new MeshToonMaterial(common);
    case 'phong':
      return new MeshPhongMaterial({ ...common, ...emissive, shininess: 60 });
    case 'lambert':
      return new MeshLambertMaterial({ ...common, ...emissive });
    case 'physical':
      return new MeshPhysicalMaterial({
        ...common,
        ...emissive,
        flatShading,
        roughness: finiteOr(material.roughness, 0.3),
        metalness: finiteOr(material.metalness, 0),
        clearcoat: finiteOr(material.clearcoat, 0),
        clearcoatRoughness: finiteOr(material.clearcoatRoughness, 0),
        transmission,
        ior: finiteOr(material.ior, 1.5),
        thickness: finiteOr(material.thickness, 0),
        sheen: finiteOr(material.sheen, 0),
        sheenColor: parseColor(material.sheenColor, '#ffffff').color,
        iridescence: finiteOr(material.iridescence, 0),
      });
    default:
      return new MeshStandardMaterial({
        ...common,
        ...emissive,
        flatShading,
        roughness: finiteOr(material.roughness, 0.45),
        metalness: finiteOr(material.metalness, 0.15),
      });
  }
}
