/**
 * The caps of one simulation spec: they bound the work of drawing it, whatever the assistant
 * sends, and the renderers rely on them instead of checking again.
 */
export const SIM_SPEC_LIMITS = Object.freeze({
  topLevelEntities: 500,
  childrenPerEntity: 64,
  /** Children are kept below this depth only, so entities nest at most five levels. */
  childDepth: 4,
  systems: 200,
  /** Only this many entries of `joints` are looked at. */
  joints: 200,
  lights: 16,
  effects: 4,
  /** Particles of all "particles" systems together. */
  particles: 50_000,
  codeCharacters: 20_000,
  labelCharacters: 120,
});

/**
 * How long a drawing library's chunk may take to load from the embedded store before the host
 * gives up with its "failed to load" message: a chunk of a megabyte read from memory takes a
 * fraction of this even on a loaded two-core machine.
 */
export const SIM_LIBRARY_LOAD_LIMIT_MS = 15_000;

/**
 * How long a sandbox frame may take to start, and then to answer its first run, before the host
 * gives up with its "failed to run" message. A frame that says nothing by then is hung (code
 * that loops forever at the top) or was never made.
 */
export const SANDBOX_READY_LIMIT_MS = 5_000;

/** Error texts on the simulation channel are cut here: enough for a message and its place. */
export const SIM_ERROR_TEXT_LIMIT = 500;

/** The same error text again within this time is the same failure, not a new one. */
export const SIM_ERROR_REPEAT_MS = 2_000;
