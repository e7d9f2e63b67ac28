import { useMemo } from 'react';
import { SandboxArea } from '../sandbox/SandboxArea';
import { useSandboxRun } from '../sandbox/useSandboxRun';
import type { SimSpec } from '../sim-spec';

export interface P5RuntimeProps {
  spec: SimSpec;
  paused?: boolean;
}

const MESSAGES = {
  syntax: 'sketch has a syntax error',
  failed: 'sketch failed to run',
  'no-library': 'p5 failed to load',
  'load-failed': 'p5 failed to load',
} as const;

const LIBRARY = { name: 'p5', load: async () => (await import('./p5-library')).default } as const;

/**
 * The p5 host: draws `spec.code.sketch` (or else `spec.code.draw`) in a sandbox frame filling
 * its parent, at the parent's size (600 × 400 while it has none). A new code begins a new run
 * and removes the previous one; `paused` stops and restarts the draw loop.
 */
export default function P5Runtime({ spec, paused = false }: P5RuntimeProps) {
  const code = spec.code?.sketch ?? spec.code?.draw ?? '';
  const input = useMemo(() => (code === '' ? null : { code }), [code]);
  const run = useSandboxRun({
    program: 'p5',
    library: LIBRARY,
    input,
    paused,
    messages: MESSAGES,
    failureReport: 'p5 init error',
  });
  return <SandboxArea {...run} testId="sim-p5" />;
}
