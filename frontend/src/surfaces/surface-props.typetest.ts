// Compiled by `tsc -b` with the rest of the interface: each line below must be a type error,
// or the build fails on the unused directive.
import type { SurfaceProps } from './surface-contract';

const base = { zIndex: 40, onClose: () => undefined, onFocus: () => undefined };
const studio = { ...base, id: 'codeStudio', initialProject: undefined } as const;
const browser = { ...base, id: 'browserApp', initialTask: undefined, suppressed: false } as const;

// @ts-expect-error the code studio's initial file is text
export const studioFile: SurfaceProps<'codeStudio'> = { ...studio, initialFile: 3 };
// @ts-expect-error the browser is handed `initialTask`, not `task`
export const browserTask: SurfaceProps<'browserApp'> = { ...browser, task: 'x' };
// @ts-expect-error the terminal needs its minimise
export const terminal: SurfaceProps<'terminal'> = { ...base, id: 'terminal' };
