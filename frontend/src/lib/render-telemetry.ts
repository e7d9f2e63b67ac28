import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';
import { cutText } from './cut-text';
import { withTimeLimit } from './time-limit';

/** A generated widget that failed to render, for the agent to repair. */
export interface RepairRequest {
  widget_id: string;
  error_message: string;
  payload: unknown;
}

/** The body of POST /api/ui_telemetry. */
export interface TelemetryReport {
  counts: Record<string, number>;
  last_errors: Record<string, string>;
  total: number;
  repair_requests: RepairRequest[];
}

interface RateWindow {
  count: number;
  /** ms since 1970 */
  windowStart: number;
}

const MAX_KEYS = 100;
const MAX_REPAIRS = 20;
const REPAIRS_PER_WINDOW = 3;
const RATE_WINDOW_MS = 60_000;
const ERROR_TEXT_LIMIT = 250;
const QUIET_BEFORE_REPORT_MS = 5_000;
const RETRY_AFTER_MS = 15_000;
const REPORT_TIMEOUT_MS = 3_000;

function errorText(error: unknown): string {
  if (error instanceof Error) {
    return error.message;
  }
  if (typeof error === 'object' && error !== null) {
    try {
      return JSON.stringify(error);
    } catch {
      // A cyclic object, say: its plain text form is better than nothing.
      // eslint-disable-next-line @typescript-eslint/no-base-to-string
      return String(error);
    }
  }
  return String(error);
}

/**
 * Counts the interface's failures and sends the agent a summary once they
 * have stopped for 5 s; a failed report is merged back and retried every 15 s.
 * Never throws to its callers. Memory stays bounded: about 100 keys and 20
 * repair requests whatever the failure rate.
 */
export class RenderTelemetry {
  static readonly instance = new RenderTelemetry();

  private counts = new Map<string, number>();
  private lastErrors = new Map<string, string>();
  private repairRequests: RepairRequest[] = [];
  private readonly widgetErrorCounts = new Map<string, RateWindow>();
  private flushTimer: ReturnType<typeof setTimeout> | undefined;

  get totalFailures(): number {
    let total = 0;
    for (const count of this.counts.values()) {
      total += count;
    }
    return total;
  }

  /**
   * Counts one failure under "category:detail", keeps the first line of its
   * error text and, for a generated widget, queues a repair request (at most 3
   * per widget a minute); then (re)starts the report timer.
   */
  recordFailure(
    category: string,
    detail: string,
    error?: unknown,
    widgetId?: string,
    payload?: unknown,
  ): void {
    if (this.counts.size > MAX_KEYS) {
      return;
    }
    const key = `${category}:${detail}`;
    const count = (this.counts.get(key) ?? 0) + 1;
    this.counts.set(key, count);
    const text = error === undefined ? undefined : errorText(error);
    if (text !== undefined) {
      this.lastErrors.set(key, cutText(text.split('\n')[0] ?? '', ERROR_TEXT_LIMIT));
    }
    if (widgetId !== undefined && payload !== undefined) {
      this.queueRepair(widgetId, text, payload);
    }
    console.warn(`📉 RenderTelemetry [${key}] = ${count}`, error);
    this.scheduleFlush();
  }

  /** (Re)starts the 5-s timer, so a burst of failures gives one report after its last one. */
  scheduleFlush(): void {
    clearTimeout(this.flushTimer);
    this.flushTimer = setTimeout(() => {
      this.flush();
    }, QUIET_BEFORE_REPORT_MS);
  }

  /** Sends the report now, emptying the stores; nothing when no failure was counted. */
  flush(): void {
    clearTimeout(this.flushTimer);
    this.flushTimer = undefined;
    if (this.counts.size === 0) {
      return;
    }
    const report: TelemetryReport = {
      counts: Object.fromEntries(this.counts),
      last_errors: Object.fromEntries(this.lastErrors),
      total: this.totalFailures,
      repair_requests: [...this.repairRequests],
    };
    this.counts = new Map();
    this.lastErrors = new Map();
    this.repairRequests = [];
    void this.send(report);
  }

  private queueRepair(widgetId: string, text: string | undefined, payload: unknown): void {
    if (this.repairRequests.length >= MAX_REPAIRS) {
      return;
    }
    const now = Date.now();
    let window = this.widgetErrorCounts.get(widgetId);
    if (!window || now - window.windowStart > RATE_WINDOW_MS) {
      window = { count: 0, windowStart: now };
      this.widgetErrorCounts.set(widgetId, window);
    }
    window.count += 1;
    if (window.count <= REPAIRS_PER_WINDOW) {
      this.repairRequests.push({
        widget_id: widgetId,
        error_message: text ?? 'Unknown error',
        payload,
      });
    } else {
      console.warn(
        `📉 RenderTelemetry: Dropping repair request for ${widgetId} (rate limit exceeded)`,
      );
    }
  }

  private async send(report: TelemetryReport): Promise<void> {
    try {
      // The reply's status is not looked at: only a request that got nowhere is retried. A
      // report past its limit is cancelled with its retries, so the one merged back is the
      // only copy that can ever reach the agent.
      await withTimeLimit('the telemetry report', REPORT_TIMEOUT_MS, (signal) =>
        apiFetch(`${baseUrl}/api/ui_telemetry`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(report),
          signal,
        }),
      );
    } catch {
      this.mergeBack(report);
      clearTimeout(this.flushTimer);
      this.flushTimer = setTimeout(() => {
        this.flush();
      }, RETRY_AFTER_MS);
    }
  }

  private mergeBack(report: TelemetryReport): void {
    for (const [key, count] of Object.entries(report.counts)) {
      if (this.counts.size < MAX_KEYS) {
        this.counts.set(key, (this.counts.get(key) ?? 0) + count);
      }
    }
    for (const [key, text] of Object.entries(report.last_errors)) {
      if (this.lastErrors.size < MAX_KEYS && !this.lastErrors.has(key)) {
        this.lastErrors.set(key, text);
      }
    }
    if (this.repairRequests.length < MAX_REPAIRS) {
      this.repairRequests.push(...report.repair_requests);
    }
  }
}

/** Shorthand for `RenderTelemetry.instance.recordFailure`. */
export function recordFailure(...failure: Parameters<RenderTelemetry['recordFailure']>): void {
  RenderTelemetry.instance.recordFailure(...failure);
}
