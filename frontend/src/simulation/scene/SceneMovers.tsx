import { useFrame } from '@react-three/fiber';
import { useLayoutEffect, useState } from 'react';
import { BehaviourLoop, restTransforms } from '../motion/behaviour-loop';
import { MoverOrder, type FrameMover } from '../motion/mover-order';
import type { SimSpec } from '../sim-spec';
import { ParticleField } from './ParticleField';
import { useSceneParts } from './scene-context';

export interface SceneMoversProps {
  spec: SimSpec;
  /** The movers that live outside the canvas (tick code, the live stream), when present. */
  tick: FrameMover | null;
  stream: FrameMover | null;
}

/**
 * What moves the scene each frame: the particle fields spin first (their frame callbacks are
 * subscribed before this one's), then behaviours, tick code and the stream in their order.
 */
export function SceneMovers({ spec, tick, stream }: SceneMoversProps) {
  const { view, paused, speed } = useSceneParts();
  const [behaviours] = useState(() => new BehaviourLoop(view.objects));
  const [order] = useState(() => new MoverOrder());
  // Each new description object gives the behaviours fresh records before the next frame runs.
  useLayoutEffect(() => {
    behaviours.setSpec(spec.systems, restTransforms(spec.entities));
  }, [behaviours, spec]);
  useLayoutEffect(() => {
    order.arrange({ behaviours, tick, stream });
  }, [order, behaviours, tick, stream]);

  useFrame((_, delta) => {
    order.frame(delta, paused, speed);
  });

  return spec.systems
    .filter((system) => system.type === 'particles')
    .map((system, index) => <ParticleField key={index} system={system} paused={paused} />);
}
