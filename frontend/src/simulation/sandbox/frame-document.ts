import { runD3Script } from '../d3/run-d3-script';
import { runP5Sketch } from '../p5/run-p5-sketch';
import { SIM_ERROR_TEXT_LIMIT } from '../sim-limits';
import { runTickCode } from '../tick/run-tick-code';
import { makeCompileSandboxed } from './compile-sandboxed';
import { frameMain } from './frame-main';
import { FRAME_CHANNEL } from './frame-protocol';
import { makeGuardRuntime } from './make-guard-runtime';

/**
 * The frame runs its own inline script and the code it is given (eval), and may reach nothing
 * else: no request, worker, nested frame, form or plugin, whatever the code tries.
 */
export const FRAME_POLICY = [
  "default-src 'none'",
  "script-src 'unsafe-inline' 'unsafe-eval'",
  "style-src 'unsafe-inline'",
  'img-src data: blob:',
  "font-src 'none'",
  "media-src 'none'",
  "connect-src 'none'",
  "worker-src 'none'",
  "child-src 'none'",
  "frame-src 'none'",
  "object-src 'none'",
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');

const FRAME_STYLE = [
  'html, body, #sim-root { width: 100%; height: 100%; margin: 0; overflow: hidden; }',
  '#sim-root { position: relative; }',
  '#sim-root[data-program="p5"] { display: flex; align-items: center; justify-content: center; }',
].join('\n');

let built: string | undefined;

// The frame's script: its main function called with its parts, each written back as source.
function frameScript(): string {
  const programs =
    `{ p5: { library: true, run: ${runP5Sketch.toString()} }, ` +
    `d3: { library: true, run: ${runD3Script.toString()} }, ` +
    `tick: { library: false, run: ${runTickCode.toString()} } }`;
  const parts =
    `{ channel: ${JSON.stringify(FRAME_CHANNEL)}, textLimit: ${SIM_ERROR_TEXT_LIMIT}, ` +
    `makeCompileSandboxed: ${makeCompileSandboxed.toString()}, ` +
    `makeGuardRuntime: ${makeGuardRuntime.toString()}, programs: ${programs} }`;
  return `(${frameMain.toString()})(${parts});`;
}

/** The document of a sandbox frame (made once): its policy, its look and its script. */
export function frameDocument(): string {
  built ??=
    '<!doctype html><html><head><meta charset="utf-8">' +
    `<meta http-equiv="Content-Security-Policy" content="${FRAME_POLICY}">` +
    `<style>${FRAME_STYLE}</style></head><body><div id="sim-root"></div>` +
    // No text of the script may end the element early.
    `<script>${frameScript().replace(/<\/(script)/gi, '<\\/$1')}</script></body></html>`;
  return built;
}
