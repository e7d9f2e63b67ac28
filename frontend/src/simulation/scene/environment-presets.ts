// The environment presets the scene view lights scenes with: one small HDR file of the
// embedded store per preset name of the 3D library, made by
// tools/scene-assets/make-scene-environments.mjs.
// A name outside these is ignored: nothing is ever fetched from elsewhere.
import apartment from './assets/env-apartment.hdr?url';
import city from './assets/env-city.hdr?url';
import dawn from './assets/env-dawn.hdr?url';
import forest from './assets/env-forest.hdr?url';
import lobby from './assets/env-lobby.hdr?url';
import night from './assets/env-night.hdr?url';
import park from './assets/env-park.hdr?url';
import studio from './assets/env-studio.hdr?url';
import sunset from './assets/env-sunset.hdr?url';
import warehouse from './assets/env-warehouse.hdr?url';

const PRESETS: Readonly<Record<string, string>> = {
  apartment,
  city,
  dawn,
  forest,
  lobby,
  night,
  park,
  studio,
  sunset,
  warehouse,
};

/** The bundled file of the preset `name`, or null when none is bundled under that name. */
export function environmentFile(name: unknown): string | null {
  return typeof name === 'string' && Object.hasOwn(PRESETS, name) ? (PRESETS[name] ?? null) : null;
}
