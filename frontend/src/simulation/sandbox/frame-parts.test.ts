import d3Source from 'd3/dist/d3.min.js?raw';
import { describe, expect, it, vi } from 'vitest';
import { runD3Script } from '../d3/run-d3-script';
import { runP5Sketch } from '../p5/run-p5-sketch';
import { runTickCode } from '../tick/run-tick-code';
import { makeCompileSandboxed } from './compile-sandboxed';
import { makeGuardRuntime } from './make-guard-runtime';
import type { FrameProgram, FrameRunContext } from './frame-program';

// The frame runs these parts as source text. Made again from their text in the global scope,
// they must still work: a part that leaned on a binding of its module would fail here.
function fromSource<T>(part: T): T {
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  const make = new Function(`return (${String(part)});`) as () => T;
  return make();
}

function context(container: HTMLElement, library: unknown) {
  const report = vi.fn<(text: string) => void>();
  const show = vi.fn();
  const drawn = vi.fn();
  const changed = vi.fn<(changes: unknown[]) => void>();
  const made: FrameRunContext = {
    container,
    library,
    compileSandboxed: fromSource(makeCompileSandboxed)(report),
    guardRuntime: fromSource(makeGuardRuntime)(report),
    report,
    show,
    drawn,
    changed,
    describe: (error) => String((error as { message?: unknown }).message ?? error),
  };
  return { made, report, show, drawn, changed };
}

// d3 as the frame has it: its script run in the global scope, leaving `d3` there.
function loadD3(): unknown {
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  const load = new Function(`${d3Source}\n;return this.d3;`) as () => unknown;
  return load.call(globalThis);
}

describe('the d3 steps, from their source', () => {
  const run = fromSource<FrameProgram>(runD3Script);
  const d3 = loadD3();

  it('draws into a fresh SVG of 640 × 420 where the container has no size, with the data', () => {
    const container = document.createElement('div');
    const { made, drawn } = context(container, d3);
    const script =
      'svg.selectAll("circle").data(data).join("circle").attr("r", (d) => d).attr("cx", width);';
    run(made, { script, data: [1, 2, 3] }, false);
    const svg = container.querySelector('svg');
    expect(svg?.getAttribute('viewBox')).toBe('0 0 640 420');
    expect([svg?.getAttribute('width'), svg?.getAttribute('height')]).toEqual(['640', '420']);
    expect([...container.querySelectorAll('circle')].map((c) => c.getAttribute('r'))).toEqual([
      '1',
      '2',
      '3',
    ]);
    expect(drawn).toHaveBeenCalledTimes(1);

    run(made, { script, data: [9] }, false);
    expect(container.querySelectorAll('svg')).toHaveLength(1);
    expect(container.querySelectorAll('circle')).toHaveLength(1);
  });

  it('shows a syntax error and a failed run, reporting the failure', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const container = document.createElement('div');
    const { made, show, report } = context(container, d3);
    run(made, { script: 'svg.append(', data: null }, false);
    expect(show).toHaveBeenLastCalledWith('syntax');
    expect(report.mock.calls[0]?.[0]).toMatch(/^code compile error: /);
    run(made, { script: 'data.missing.field', data: {} }, false);
    expect(show).toHaveBeenLastCalledWith('failed');
    expect(report.mock.calls[1]?.[0]).toMatch(/^d3 script error: /);
  });
});

// Stands in for p5 (which needs a real canvas, so it is checked in the browser): an instance
// made from a sketch function, whose start runs setup and one draw as p5 does.
class FakeP5 {
  setup?: () => void;
  draw?: () => void;
  mousePressed?: () => void;
  width = 0;
  height = 0;
  canvas = document.createElement('canvas');
  looping = true;
  drawn = 0;
  static last: FakeP5 | undefined;

  constructor(sketch: (p: FakeP5) => void) {
    FakeP5.last = this;
    sketch(this);
    this.setup?.();
    this.draw?.();
  }
  createCanvas(width: number, height: number) {
    this.width = width;
    this.height = height;
  }
  registerMethod() {
    return undefined;
  }
  noLoop() {
    this.looping = false;
  }
  loop() {
    this.looping = true;
  }
  remove() {
    return undefined;
  }
}

describe('the p5 steps, from their source', () => {
  const run = fromSource<FrameProgram>(runP5Sketch);

  it('lifts a global-style sketch onto the instance at 600 × 400 and fits its canvas', () => {
    const { made, report } = context(document.createElement('div'), FakeP5);
    const code =
      'function setup() { p.createCanvas(width, height); } ' +
      'function draw() { p.drawn += 1; } function mousePressed() {}';
    run(made, { code }, false);
    const p = FakeP5.last;
    expect([p?.width, p?.height, p?.drawn]).toEqual([600, 400, 1]);
    expect(typeof p?.mousePressed).toBe('function');
    expect(p?.canvas.style.maxWidth).toBe('100%');
    expect(p?.canvas.style.display).toBe('block');
    expect(report).not.toHaveBeenCalled();
  });

  it("keeps a sketch's own setup, starts paused when asked, and reports a failing sketch", () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { made, report, show } = context(document.createElement('div'), FakeP5);
    const handle = run(
      made,
      { code: 'p.setup = () => { p.createCanvas(10, 20); }; function setup() { throw 1; }' },
      true,
    );
    expect([FakeP5.last?.width, FakeP5.last?.height, FakeP5.last?.looping]).toEqual([
      10,
      20,
      false,
    ]);
    handle.pause?.(false);
    expect(FakeP5.last?.looping).toBe(true);

    run(made, { code: 'throw new Error("top level")' }, false);
    expect(report).toHaveBeenLastCalledWith('p5 sketch error: top level');
    // The set-up goes on: the area still gets its canvas.
    expect(FakeP5.last?.width).toBe(600);

    run(made, { code: 'p.setup = () => { throw new Error("in setup"); }' }, false);
    expect(show).toHaveBeenLastCalledWith('failed');
    expect(report).toHaveBeenLastCalledWith('p5 init error: in setup');
  });
});

describe('tick code, from its source', () => {
  const run = fromSource<FrameProgram>(runTickCode);
  const entity = (id: string, serial: number, y = 0) => ({
    id,
    serial,
    position: [0, y, 0],
    rotation: [0, 0, 0],
    scale: [1, 1, 1],
  });

  it('runs once per tick on copies with its state as `this` and answers with what changed', () => {
    const { made, drawn, changed } = context(document.createElement('div'), undefined);
    const handle = run(
      made,
      {
        code:
          'this.frames = (this.frames || 0) + 1;' +
          'const x = api.get("x"); x.position.y += dt; x.rotation.set(x.rotation.x, 1, 0);' +
          'if (this.frames === 2) api.get("b").setEmissive("#ff0000");' +
          'api.get("b").setColor(this === api.state ? "red" : "blue");' +
          'this.seen = [api.count, api.all().length, api.get("nobody"), api.get("x") === this.x];' +
          'this.x = x;',
      },
      false,
    );
    handle.tick?.(0, 0.5, [entity('x', 1, 2), entity('b', 2)]);
    handle.tick?.(0.5, 0.25, [entity('x', 1, 2.5), entity('b', 2)]);
    expect(changed.mock.calls).toEqual([
      [
        [
          { id: 'x', position: [null, 2.5, null], rotation: [null, 1, null] },
          { id: 'b', color: 'red' },
        ],
      ],
      [
        [
          // The fixture sends the rotation back unchanged, so the code sets it again.
          { id: 'x', position: [null, 2.75, null], rotation: [null, 1, null] },
          { id: 'b', color: 'red', emissive: { color: '#ff0000', intensity: 1 } },
        ],
      ],
    ]);
    expect(drawn).toHaveBeenCalledTimes(1);
    // The handle of x is kept between ticks, and made anew once its object is replaced.
    handle.tick?.(0.75, 0, [entity('x', 9, 2.75)]);
    expect(changed.mock.calls.at(-1)?.[0]).toEqual([{ id: 'x', rotation: [null, 1, null] }]);
  });

  it('switches off code that fails every tick after three failures, reported once', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { made, report, show, changed } = context(document.createElement('div'), undefined);
    const failing = run(made, { code: 'return window.location.href;' }, false);
    for (let i = 0; i < 10; i += 1) failing.tick?.(i, 0.016, []);
    expect(report).toHaveBeenCalledTimes(1);
    expect(report.mock.calls[0]?.[0]).toMatch(/^sim\/tick runtime error: /);
    expect(warn).toHaveBeenCalledWith('[sim/tick] disabled after 3 errors.');
    // Every tick is still answered, so the page goes on sending them.
    expect(changed).toHaveBeenCalledTimes(10);
    run(made, { code: 'this.x = ;' }, false);
    expect(show).toHaveBeenCalledWith('syntax');
  });
});
