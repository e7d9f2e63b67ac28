import { useMemo } from 'react';
import { SandboxArea } from '../sandbox/SandboxArea';
import { useSandboxRun } from '../sandbox/useSandboxRun';
import type { SimSpec } from '../sim-spec';

export interface D3RuntimeProps {
  spec: SimSpec;
}

const MESSAGES = {
  syntax: 'script has a syntax error',
  failed: 'script failed to run',
  'no-library': 'd3 failed to load',
  'load-failed': 'd3 failed to load',
} as const;

const LIBRARY = { name: 'd3', load: async () => (await import('./d3-library')).default } as const;

/**
 * The d3 host: runs `spec.code.script` with `spec.data` in a sandbox frame filling its parent,
 * into a fresh SVG element of the parent's size (640 × 420 while it has none). A new script or
 * new data begins a new run from an empty container; the last drawing stays until then.
 */
export default function D3Runtime({ spec }: D3RuntimeProps) {
  const script = spec.code?.script ?? '';
  const data = spec.data;
  const input = useMemo(() => (script === '' ? null : { script, data }), [script, data]);
  const run = useSandboxRun({
    program: 'd3',
    library: LIBRARY,
    input,
    paused: false,
    messages: MESSAGES,
    failureReport: 'd3 script error',
  });
  return <SandboxArea {...run} testId="sim-d3" />;
}
