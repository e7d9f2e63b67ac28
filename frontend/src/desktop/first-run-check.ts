/**
 * Runs once the start-up intro is over. The first-run check (setup wizard,
 * development-agent demo) starts from here; until it exists there is nothing to do.
 */
export function startFirstRunCheck(): void {
  // Intentionally empty.
}
