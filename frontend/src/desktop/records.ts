/** A point in logical pixels of the widget layer. */
export interface Position {
  dx: number;
  dy: number;
}

/** One assistant component on a workspace, drawn in a frame through `GeneratedContent`. */
export interface Widget {
  id: string;
  /** The question or label that produced it; not shown by the frame. */
  title: string;
  position: Position;
  /** Always {components: [the one component]} for a spawned answer. */
  content: unknown;
  /** The workspace's creation count once this widget was counted (1 for the first). */
  animationIndex: number;
  alignRight: boolean;
  showClose: boolean;
  colSpan: number;
  bgColor: string | null;
  padding: string | null;
  dynamicWidth: boolean;
  dynamicHeight: boolean;
  overrideHeight: number | null;
  isVisible: boolean;
  /** 0 in place, -1.5 slid out to the left and faded. */
  slideOutX: number;
  /** Alone on its workspace: the frame centres itself by its own drawn size. */
  centred?: boolean;
  footerType: string | null;
}

/** A paper note the agent pins on a workspace; the user can only close it. */
export interface Sticky {
  /** The creation time in ms as text (made unique on its workspace). */
  id: string;
  content: string;
  /** Any colour `toCssColor` reads: CSS colours and 0xAARRGGBB. */
  color: string;
  /** Radians. */
  rotation: number;
  position: Position;
}

export interface Workspace {
  id: number;
  name: string;
  widgets: Widget[];
  stickies: Sticky[];
  /** Widgets created since the workspace was last cleared. */
  windowCreationCount: number;
}
