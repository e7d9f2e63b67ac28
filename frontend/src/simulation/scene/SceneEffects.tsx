import { Bloom, DepthOfField, EffectComposer, SSAO, Vignette } from '@react-three/postprocessing';
import type { EffectComposer as Composer } from 'postprocessing';
import { useCallback } from 'react';
import { useSceneParts } from './scene-context';

export interface SceneEffectsProps {
  /** `scene.post` as normalized: known effect names, each once. */
  post: unknown;
}

/** The screen effects the scene names, always run in one fixed order; none means no composer. */
export function SceneEffects({ post }: SceneEffectsProps) {
  const { view } = useSceneParts();
  const named = Array.isArray(post) ? (post as unknown[]) : [];
  const has = (name: string) => named.includes(name);
  const report = useCallback(
    (composer: Composer | null) => {
      if (!composer) return;
      view.reportEffects(() =>
        composer.passes.flatMap(
          (pass) => (pass as { effects?: { name: string }[] }).effects?.map((e) => e.name) ?? [],
        ),
      );
      return () => {
        view.reportEffects(() => []);
      };
    },
    [view],
  );
  if (named.length === 0) {
    return null;
  }
  return (
    <EffectComposer ref={report} enableNormalPass={has('ssao')}>
      {has('ssao') ? <SSAO radius={0.1} intensity={20} luminanceInfluence={0.4} /> : <></>}
      {has('bloom') ? (
        <Bloom intensity={0.9} luminanceThreshold={0.25} luminanceSmoothing={0.9} mipmapBlur />
      ) : (
        <></>
      )}
      {has('dof') ? <DepthOfField focusDistance={0.02} focalLength={0.05} bokehScale={3} /> : <></>}
      {has('vignette') ? <Vignette offset={0.25} darkness={0.7} /> : <></>}
    </EffectComposer>
  );
}
