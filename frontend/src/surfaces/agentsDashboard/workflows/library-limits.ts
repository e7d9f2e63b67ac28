/**
 * Lists, metrics, runs, duplicates, deletes, interrupts and saves of the workflow pages: each is a
 * quick read or write of the agent's store. The pages poll every few seconds, so a request still
 * unanswered after this fails, and a hung agent cannot pile up rounds without bound.
 */
export const LIBRARY_REQUEST_LIMIT_MS = 10_000;

/** Drafting a workflow, and the wizard's start and chat, wait on the agent's model thinking. */
export const COMPOSE_LIMIT_MS = 180_000;
