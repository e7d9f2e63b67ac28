/**
 * Runs async work at most `limit` at a time, the rest in the order it came. A slot that
 * frees is handed straight to the next waiting work, so a caller arriving in between can
 * never push the count past the limit.
 */
export function createTurns(limit: number) {
  let running = 0;
  const waiting: (() => void)[] = [];
  return async <T>(work: () => Promise<T>): Promise<T> => {
    if (running < limit) running += 1;
    else await new Promise<void>((go) => waiting.push(go));
    try {
      return await work();
    } finally {
      const next = waiting.shift();
      if (next) next();
      else running -= 1;
    }
  };
}
