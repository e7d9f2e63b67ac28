/**
 * The hooks that end-to-end suites call by script in the real page. Areas
 * register theirs from a probe module of their own, which only the test
 * build's entry imports, so the product carries neither the hooks nor their
 * names.
 */
const probes = new Map<string, { area: string; probe: unknown }>();

/** Adds one probe; a name already taken by any area is a mistake, reported at once. */
export function registerProbe(area: string, name: string, probe: unknown): void {
  const taken = probes.get(name);
  if (taken) {
    throw new Error(`the probe "${name}" of ${area} is already registered by ${taken.area}`);
  }
  probes.set(name, { area, probe });
}

/** Every registered probe by name, frozen. */
export function probeTable(): Readonly<Record<string, unknown>> {
  return Object.freeze(Object.fromEntries([...probes].map(([name, { probe }]) => [name, probe])));
}
