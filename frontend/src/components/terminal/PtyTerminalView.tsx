import { FitAddon } from '@xterm/addon-fit';
import { Terminal as Emulator, type ITerminalOptions } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';
import { useEffect, useRef, type MouseEvent } from 'react';
import { isInApp } from '../../platform/bridge';
import { clipboardRead, clipboardWrite } from '../../platform/clipboard';
import {
  closeTerminal,
  createTerminal,
  onTerminalOutput,
  resizeTerminal,
  writeTerminal,
} from '../../platform/terminal';

/** The emulator's look, the same for every terminal; a user may change font and scrollback. */
export const EMULATOR_OPTIONS: ITerminalOptions = {
  fontFamily: "'Roboto Mono', Menlo, monospace",
  fontSize: 13,
  cursorBlink: true,
  allowTransparency: true,
  scrollback: 10_000,
  theme: { background: '#00000000', foreground: '#e0e0e0', cursor: '#4caf50' },
};

const YELLOW = '\x1b[33m';
const PLAIN = '\x1b[0m';

/** The line a terminal shows where there is no native side to run a shell. */
export const NO_SHELL_LINE = 'A live shell needs the DevodIZ desktop application.';

export interface PtyTerminalViewProps {
  /** The session this view starts, shows and ends. */
  sessionId: number;
  /** Whether the view is displayed: only a displayed view is refitted, and it takes the focus. */
  active: boolean;
  fontFamily?: string;
  fontSize?: number;
  scrollback?: number;
  /** Typed into the session once it runs, before any key of the view (a first command line). */
  startInput?: string;
  className?: string;
}

const fitQuietly = (fit: FitAddon) => {
  try {
    fit.fit();
  } catch {
    // A view without a size yet: the next size change fits it.
  }
};

/** Whether `element` is drawn: neither it nor a holder of it is set to display nothing. */
function drawn(element: HTMLElement): boolean {
  for (let node: HTMLElement | null = element; node; node = node.parentElement) {
    if (getComputedStyle(node).display === 'none') return false;
  }
  return true;
}

/**
 * One terminal emulator over one native session. The output listener is in
 * place before the session is spawned, so the shell's first words are kept;
 * only this session's output is written. Inputs and size changes go to the
 * session once it runs. Going away ends the session and frees the emulator.
 * The view keeps its keys: the desktop's shortcuts stay out of it.
 */
export function PtyTerminalView({
  sessionId,
  active,
  fontFamily,
  fontSize,
  scrollback,
  startInput,
  className,
}: PtyTerminalViewProps) {
  const host = useRef<HTMLDivElement>(null);
  const parts = useRef<{ emulator: Emulator; fit: FitAddon } | null>(null);
  const shown = useRef(active);

  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const emulator = new Emulator({
      ...EMULATOR_OPTIONS,
      ...(fontFamily === undefined ? {} : { fontFamily }),
      ...(fontSize === undefined ? {} : { fontSize }),
      ...(scrollback === undefined ? {} : { scrollback }),
    });
    const fit = new FitAddon();
    emulator.loadAddon(fit);
    emulator.open(element);
    fitQuietly(fit);
    parts.current = { emulator, fit };

    // Set when the view goes away: late answers then change nothing.
    const view = { gone: false };
    const goneNow = () => view.gone;
    let unlisten: (() => void) | null = null;
    const inApp = isInApp();
    const observer =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver(() => {
            if (shown.current && drawn(element)) fitQuietly(fit);
          });

    if (!inApp) {
      emulator.writeln(`${YELLOW}${NO_SHELL_LINE}${PLAIN}`);
    } else {
      void (async () => {
        const stop = await onTerminalOutput((output) => {
          if (output.id === sessionId) emulator.write(output.data);
        }).catch(() => null);
        if (!stop) return;
        if (goneNow()) {
          stop();
          return;
        }
        unlisten = stop;
        try {
          await createTerminal(sessionId, emulator.cols, emulator.rows);
        } catch {
          // No session: the view stays empty and sends nothing.
          return;
        }
        if (goneNow()) {
          // The view went while the session started: nothing may be left running for it.
          closeTerminal(sessionId).catch(() => undefined);
          return;
        }
        if (startInput !== undefined) {
          try {
            await writeTerminal(sessionId, startInput);
          } catch {
            return;
          }
          if (goneNow()) return;
        }
        emulator.onData((data) => {
          writeTerminal(sessionId, data).catch((reason: unknown) => {
            // The shell refused the input (too large for its queue): say so once, here.
            if (!goneNow())
              emulator.writeln(`\r\n${YELLOW}Input not sent: ${String(reason)}${PLAIN}`);
          });
        });
        emulator.onResize(({ cols, rows }) => {
          resizeTerminal(sessionId, cols, rows).catch(() => undefined);
        });
      })();
    }
    observer?.observe(element);

    return () => {
      view.gone = true;
      observer?.disconnect();
      unlisten?.();
      if (inApp) closeTerminal(sessionId).catch(() => undefined);
      parts.current = null;
      emulator.dispose();
    };
    // The first command line belongs to the session's start: a later change starts nothing.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sessionId, fontFamily, fontSize, scrollback]);

  useEffect(() => {
    shown.current = active;
    if (!active) return;
    const frame = requestAnimationFrame(() => {
      const current = parts.current;
      if (!current) return;
      if (host.current && drawn(host.current)) fitQuietly(current.fit);
      current.emulator.focus();
    });
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [active]);

  const onContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    const current = parts.current;
    if (!current) return;
    const { emulator } = current;
    if (emulator.hasSelection()) {
      const selected = emulator.getSelection();
      clipboardWrite(selected)
        .catch(() => undefined)
        .finally(() => {
          emulator.clearSelection();
        });
      return;
    }
    clipboardRead().then(
      (text) => {
        if (text && parts.current?.emulator === emulator) emulator.paste(text);
      },
      () => undefined,
    );
  };

  return (
    <div
      ref={host}
      data-own-keys=""
      data-testid="pty-terminal"
      data-session-id={sessionId}
      className={`${className ?? 'h-full w-full'}${active ? '' : ' hidden'}`}
      onContextMenu={onContextMenu}
    />
  );
}
