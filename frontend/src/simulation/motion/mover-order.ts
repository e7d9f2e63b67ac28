/** A mover of the view's frame loop. */
export interface FrameMover {
  frame: (frameSeconds: number, paused: boolean, speed: number) => void;
}

export interface MoverSet {
  behaviours: FrameMover | null;
  tick: FrameMover | null;
  stream: FrameMover | null;
}

type MoverKind = keyof MoverSet;
const KINDS: readonly MoverKind[] = ['behaviours', 'tick', 'stream'];

/**
 * The order the movers of one view run in each frame: behaviours, tick code, stream for those
 * present when the view is made; a mover that appears later runs after those already there, so
 * where two set the same value the later one wins, as it did before the edit.
 */
export class MoverOrder {
  private kinds: MoverKind[] = [];
  private movers: FrameMover[] = [];

  arrange(present: MoverSet): void {
    this.kinds = this.kinds.filter((kind) => present[kind]);
    for (const kind of KINDS) {
      if (present[kind] && !this.kinds.includes(kind)) this.kinds.push(kind);
    }
    this.movers = this.kinds.map((kind) => present[kind]).filter((m) => m !== null);
  }

  frame(frameSeconds: number, paused: boolean, speed: number): void {
    for (const mover of this.movers) mover.frame(frameSeconds, paused, speed);
  }
}
