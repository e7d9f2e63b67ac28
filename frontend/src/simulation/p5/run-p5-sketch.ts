import type { FrameRun, FrameRunContext } from '../sandbox/frame-program';

/** The part of a p5 instance the host uses. */
interface P5Instance {
  setup?: unknown;
  width?: number;
  canvas?: HTMLCanvasElement;
  createCanvas: (width: number, height: number) => unknown;
  registerMethod: (hook: string, method: () => void) => void;
  noLoop: () => void;
  loop: () => void;
  remove: () => void;
}

type P5Constructor = new (sketch: (p: P5Instance) => void, node: HTMLElement) => P5Instance;

/**
 * The p5 host's steps inside its sandbox frame (self-contained: see frame-program.ts). The
 * sketch is compiled with the parameters `p`, `width` and `height` and a footer that lifts a
 * global-style sketch's own functions onto the instance; then an instance is made in the
 * container at the container's size (600 × 400 where it has none), its canvas scaled down to
 * fit. Failures are shown and reported as the host's texts say.
 */
export function runP5Sketch(context: FrameRunContext, input: unknown, paused: boolean): FrameRun {
  const footer = [
    '',
    ';try{',
    "  if(typeof setup==='function'&&typeof p.setup!=='function')p.setup=setup;",
    "  if(typeof draw==='function'&&typeof p.draw!=='function')p.draw=draw;",
    "  if(typeof preload==='function'&&typeof p.preload!=='function')p.preload=preload;",
    "  if(typeof mousePressed==='function')p.mousePressed=mousePressed;",
    "  if(typeof keyPressed==='function')p.keyPressed=keyPressed;",
    '}catch(e){}',
  ].join('\n');
  const { container, report, show, describe } = context;
  const code = (input as { code?: unknown } | null)?.code;
  const idle: FrameRun = { stop: () => undefined };
  if (typeof code !== 'string' || code === '') {
    return idle;
  }
  const width = container.clientWidth || 600;
  const height = container.clientHeight || 400;
  const sketch = context.compileSandboxed(code + footer, ['p', 'width', 'height']);
  if (!sketch) {
    show('syntax');
    return idle;
  }
  // What an instance that failed while starting left behind goes with the next run.
  container.replaceChildren();
  let pausedNow = paused;
  let instance: P5Instance | undefined;
  const fit = (p: P5Instance) => {
    if (p.canvas) {
      Object.assign(p.canvas.style, {
        maxWidth: '100%',
        maxHeight: '100%',
        width: 'auto',
        height: 'auto',
        display: 'block',
      });
    }
  };
  const begin = (p: P5Instance) => {
    fit(p);
    if (pausedNow) {
      p.noLoop();
    }
  };
  try {
    const P5 = context.library as P5Constructor;
    instance = new P5((p) => {
      try {
        sketch(p, width, height);
      } catch (error) {
        console.error('[p5] sketch error:', error);
        report('p5 sketch error: ' + describe(error));
      }
      const own = p.setup;
      if (typeof own !== 'function') {
        p.setup = () => {
          p.createCanvas(width, height);
          begin(p);
        };
      } else {
        p.setup = function (this: unknown) {
          // p5 makes a 100 × 100 canvas of its own before any setup runs: it takes the area's
          // size unless the sketch's setup makes a canvas of its own.
          p.createCanvas(width, height);
          (own as () => void).call(this);
          begin(p);
        };
      }
      let told = false;
      p.registerMethod('post', () => {
        if (!told) {
          told = true;
          context.drawn();
        }
      });
    }, container);
  } catch (error) {
    console.error('[p5] init error:', error);
    show('failed');
    report('p5 init error: ' + describe(error));
  }
  return {
    stop() {
      try {
        instance?.remove();
      } catch {
        // A sketch that broke its instance is gone with the frame's next run all the same.
      }
      instance = undefined;
    },
    pause(next) {
      pausedNow = next;
      try {
        if (next) {
          instance?.noLoop();
        } else {
          instance?.loop();
        }
      } catch {
        // The sketch may have broken its own loop; pausing it then changes nothing.
      }
    },
  };
}
