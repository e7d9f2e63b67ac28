let counter = 0;

/**
 * A page-wide unique id: the time in ms, a random 0–99 and a counter, run
 * together. Widget ids and the voice chat's stream ids both come from here.
 */
export function nextId(): string {
  const id = `${Date.now()}${Math.floor(Math.random() * 100)}${counter}`;
  counter += 1;
  return id;
}
