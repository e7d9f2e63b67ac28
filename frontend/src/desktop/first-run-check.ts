import { runFirstRunCheck } from '../first-run/check';

/**
 * Runs once the start-up intro is over: the first-run check (setup wizard,
 * development-agent demo), once per desktop.
 */
export function startFirstRunCheck(): void {
  runFirstRunCheck();
}
