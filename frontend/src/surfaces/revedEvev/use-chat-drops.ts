import { useEffect, useLayoutEffect, useRef, useState, type DragEvent } from 'react';
import { isInApp, listen } from '../../platform/bridge';

/** The event the application's window sends with the paths of files dropped on it. */
export const FILE_DROP_EVENT = 'devodiz://drag-drop';

export const BROWSER_DROP_REFUSAL =
  'Drag & drop needs the desktop app — use the attach button instead';

export interface ChatDropInputs {
  /** Attaches paths (the view keeps each once). */
  attach: (paths: string[]) => void;
  /** Plain browser only: when given, each dropped path goes here instead of being attached. */
  analyze?: ((path: string) => void) | undefined;
  toast: (text: string, error?: boolean) => void;
}

function droppedPaths(event: DragEvent): string[] {
  return Array.from(event.dataTransfer.files)
    .map((file) => (file as File & { path?: unknown }).path)
    .filter((path): path is string => typeof path === 'string' && path !== '');
}

/**
 * Files dragged onto the chat. The page's own drag events show and hide the drop overlay; in
 * the application the paths come with the window's drop event (the page's drop event carries
 * none there), in a plain browser from the dropped files themselves.
 */
export function useChatDrops(inputs: ChatDropInputs) {
  const [over, setOver] = useState(false);
  const inputsRef = useRef(inputs);
  useLayoutEffect(() => {
    inputsRef.current = inputs;
  });

  useEffect(() => {
    if (!isInApp()) return;
    let stop: (() => void) | undefined;
    let live = true;
    listen<{ paths?: unknown }>(FILE_DROP_EVENT, (event) => {
      setOver(false);
      const paths = event.payload.paths;
      if (!Array.isArray(paths)) return;
      const kept = paths.filter((p): p is string => typeof p === 'string' && p !== '');
      if (kept.length > 0) inputsRef.current.attach(kept);
    })
      .then((unlisten) => {
        if (live) stop = unlisten;
        else unlisten();
      })
      .catch((error: unknown) => {
        console.error('Could not listen for dropped files:', error);
      });
    return () => {
      live = false;
      stop?.();
    };
  }, []);

  // The chat covers the desktop: its drags stay here and never reach the desktop's own tint.
  const handlers = {
    onDragEnter: (event: DragEvent) => {
      event.preventDefault();
      event.stopPropagation();
      setOver(true);
    },
    onDragOver: (event: DragEvent) => {
      event.preventDefault();
      event.stopPropagation();
      setOver(true);
    },
    onDragLeave: (event: DragEvent) => {
      event.stopPropagation();
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(false);
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      event.stopPropagation();
      setOver(false);
      if (isInApp()) return;
      const paths = droppedPaths(event);
      const { analyze, attach, toast } = inputsRef.current;
      if (paths.length === 0) {
        toast(BROWSER_DROP_REFUSAL, true);
      } else if (analyze) {
        for (const path of paths) analyze(path);
      } else {
        attach(paths);
      }
    },
  };

  return { over, handlers };
}
