import { AlertCircle, Copy, Maximize2, Minimize2, WrapText, X } from 'lucide-react';
import {
  useEffect,
  useRef,
  useState,
  type PointerEvent as ReactPointerEvent,
  type ReactNode,
} from 'react';
import { MarkdownView } from '../../components/markdown/MarkdownView';
import { setUiContext } from '../../lib/ui-context';
import { clipboardWrite } from '../../platform/clipboard';
import { PdfFrame } from '../../renderer/nodes/display/PdfFrame';
import type { PreviewFile, SurfaceProps } from '../surface-contract';
import { CodeView } from './CodeView';
import { FileIcon } from './FileIcon';
import { HexView } from './HexView';
import { ImageViewer } from './ImageViewer';
import { MediaView } from './MediaView';
import { TableView } from './TableView';
import { extensionOf, languageByExtension, previewKind, type PreviewKind } from './file-kinds';
import { loadPreview, type Preview } from './load-preview';
import { clampCurrent, currentAfterClose } from './tabs';
import { formatSize } from './text-formats';
import { keptPosition, keptSize, openingSize, type Point, type Size } from './window-geometry';
import { IconButton } from './IconButton';

const MAXIMISED_MARGIN = 12;
const DEFAULT_POSITION: Point = { x: 150, y: 80 };

type FilePreviewProps = SurfaceProps<'filePreview'> & { initialPosition?: Point };

interface Loaded {
  path: string;
  size: number;
  kind: PreviewKind;
  preview: Preview;
}

const screenSize = (): Size => ({ w: window.innerWidth, h: window.innerHeight });

function useLoadedFile(file: PreviewFile | undefined): Loaded | null {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const path = file?.path;
  useEffect(() => {
    if (path === undefined) return;
    let live = true;
    loadPreview(path)
      .then((result) => {
        if (live) setLoaded({ path, ...result });
      })
      .catch((error: unknown) => {
        if (live)
          setLoaded({
            path,
            size: 0,
            kind: previewKind(extensionOf(path)),
            preview: { show: 'error', error: `Could not read file: ${String(error)}` },
          });
      });
    return () => {
      live = false;
    };
  }, [path]);
  // What the previous file loaded is never shown for the current one.
  return loaded?.path === path ? loaded : null;
}

function textOf(preview: Preview | undefined): string | null {
  return preview?.show === 'text' || preview?.show === 'markdown' ? preview.text : null;
}

function PreviewBody({
  file,
  loaded,
  wrap,
}: {
  file: PreviewFile;
  loaded: Loaded | null;
  wrap: boolean;
}) {
  if (!loaded) return <div className="p-6 text-grey">Loading…</div>;
  const { preview } = loaded;
  switch (preview.show) {
    case 'error':
      return (
        <div className="flex items-start gap-2 p-6 text-red" role="alert">
          <AlertCircle size={20} className="shrink-0" aria-hidden />
          <span>{preview.error}</span>
        </div>
      );
    case 'binary':
      return <HexView bytes={preview.bytes} />;
    case 'notice':
      return <div className="p-6 text-ink">{preview.text}</div>;
    case 'asset': {
      if (preview.kind === 'image') return <ImageViewer url={preview.url} name={file.name} />;
      return (
        <PdfFrame
          url={preview.url}
          title={file.name}
          boxStyle={{ width: '100%', height: '100%' }}
        />
      );
    }
    case 'media':
      return <MediaView path={file.path} kind={preview.kind} />;
    case 'table':
      return <TableView headers={preview.headers} rows={preview.rows} total={preview.total} />;
    case 'markdown':
      return (
        <div className="h-full overflow-auto p-6" data-testid="preview-markdown">
          <MarkdownView data={preview.text} />
        </div>
      );
    case 'text':
      return (
        <CodeView
          text={preview.text}
          wrap={wrap}
          language={preview.highlight ? languageByExtension(extensionOf(file.path)) : 'plaintext'}
        />
      );
  }
}

function HeaderButton(props: { title: string; onClick: () => void; children: ReactNode }) {
  return <IconButton {...props} className="text-grey hover:bg-black/5 hover:text-ink" />;
}

/** A movable, resizable window of read-only previews, one tab per open file. */
export default function FilePreview({
  files,
  initialIndex,
  onCloseTab,
  onCloseAll,
  initialPosition,
  zIndex,
  onFocus,
}: FilePreviewProps) {
  // The opening index is used once; files added later open as tabs behind.
  const [current, setCurrent] = useState(initialIndex);
  const [size, setSize] = useState<Size>(() => openingSize(screenSize()));
  const [position, setPosition] = useState<Point>(() => {
    const screen = screenSize();
    return keptPosition(initialPosition ?? DEFAULT_POSITION, Math.min(900, screen.w - 100), screen);
  });
  const [maximised, setMaximised] = useState(false);
  const [wrap, setWrap] = useState(false);
  const gesture = useRef<{
    kind: 'move' | 'resize';
    x: number;
    y: number;
    from: Point | Size;
  } | null>(null);

  const index = clampCurrent(current, files.length);
  const file = files[index];
  const loaded = useLoadedFile(file);
  const text = textOf(loaded?.preview);

  // A list that shrank below the current tab makes its last file current.
  if (index !== current) setCurrent(index);

  useEffect(() => {
    setUiContext('filePreview', file ? `Previewing file: ${file.path}` : null);
  }, [file]);
  useEffect(
    () => () => {
      setUiContext('filePreview', null);
    },
    [],
  );

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) onCloseAll();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [onCloseAll]);

  const closeTab = (closed: number) => {
    setCurrent(currentAfterClose(index, closed, files.length));
    onCloseTab(closed);
  };

  const startGesture = (kind: 'move' | 'resize', event: ReactPointerEvent<HTMLElement>) => {
    if (maximised || event.button !== 0) return;
    if (kind === 'move' && (event.target as Element).closest('button')) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    gesture.current = {
      kind,
      x: event.clientX,
      y: event.clientY,
      from: kind === 'move' ? position : size,
    };
  };
  const moveGesture = (event: ReactPointerEvent<HTMLElement>) => {
    const g = gesture.current;
    if (!g) return;
    const dx = event.clientX - g.x;
    const dy = event.clientY - g.y;
    const screen = screenSize();
    if (g.kind === 'move') {
      const from = g.from as Point;
      setPosition(keptPosition({ x: from.x + dx, y: from.y + dy }, size.w, screen));
    } else {
      const from = g.from as Size;
      setSize(keptSize({ w: from.w + dx, h: from.h + dy }, screen));
    }
  };
  const endGesture = () => {
    gesture.current = null;
  };

  if (!file) return null;
  const extension = extensionOf(file.path);
  const kind = previewKind(extension);
  const facts = [
    loaded && loaded.size > 0 ? formatSize(loaded.size) : null,
    loaded?.preview.show === 'text' || loaded?.preview.show === 'markdown'
      ? `${loaded.preview.lines} lines`
      : null,
  ].filter((fact) => fact !== null);
  const wrappable = text !== null && kind !== 'spreadsheet' && kind !== 'markdown';
  const frame = maximised
    ? {
        left: MAXIMISED_MARGIN,
        top: MAXIMISED_MARGIN,
        right: MAXIMISED_MARGIN,
        bottom: MAXIMISED_MARGIN,
      }
    : { left: position.x, top: position.y, width: size.w, height: size.h };

  return (
    <div
      data-testid="file-preview"
      className="absolute flex flex-col overflow-hidden rounded-lg bg-white shadow-2xl"
      style={{ ...frame, zIndex }}
      onPointerDownCapture={onFocus}
    >
      <div
        className={`flex items-center gap-3 border-b border-black/10 px-4 py-2 ${maximised ? '' : 'cursor-move'}`}
        onPointerDown={(event) => {
          startGesture('move', event);
        }}
        onPointerMove={moveGesture}
        onPointerUp={endGesture}
        onPointerCancel={endGesture}
      >
        <FileIcon kind={kind} extension={extension} binary={loaded?.preview.show === 'binary'} />
        <div className="min-w-0 flex-1">
          <div className="truncate font-semibold text-ink">{file.name}</div>
          {facts.length > 0 && <div className="text-[12px] text-grey">{facts.join(' · ')}</div>}
        </div>
        {wrappable && (
          <HeaderButton
            title={wrap ? 'Disable word wrap' : 'Enable word wrap'}
            onClick={() => {
              setWrap((on) => !on);
            }}
          >
            <WrapText size={18} />
          </HeaderButton>
        )}
        {text !== null && (
          <HeaderButton
            title="Copy to clipboard"
            onClick={() => {
              void clipboardWrite(text).catch((error: unknown) => {
                console.error('[FilePreview] copying failed', error);
              });
            }}
          >
            <Copy size={18} />
          </HeaderButton>
        )}
        <HeaderButton
          title={maximised ? 'Restore size' : 'Maximize'}
          onClick={() => {
            setMaximised((on) => !on);
          }}
        >
          {maximised ? <Minimize2 size={18} /> : <Maximize2 size={18} />}
        </HeaderButton>
        <HeaderButton title="Close (Esc)" onClick={onCloseAll}>
          <X size={18} />
        </HeaderButton>
      </div>
      {files.length > 1 && (
        <div
          className="flex shrink-0 overflow-x-auto border-b border-black/10 bg-surface-grey"
          role="tablist"
        >
          {files.map((tab, i) => (
            <div
              key={tab.path}
              role="tab"
              aria-selected={i === index}
              tabIndex={0}
              className={`flex w-[160px] shrink-0 cursor-pointer items-center gap-1 px-3 py-1.5 text-[13px] text-ink ${
                i === index ? 'border-b-2 border-blue font-bold' : ''
              }`}
              onClick={() => {
                setCurrent(i);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') setCurrent(i);
              }}
            >
              <span className="min-w-0 flex-1 truncate">{tab.name}</span>
              <button
                type="button"
                aria-label={`Close ${tab.name}`}
                className="rounded-sm p-0.5 hover:bg-black/10"
                onClick={(event) => {
                  event.stopPropagation();
                  closeTab(i);
                }}
              >
                <X size={12} />
              </button>
            </div>
          ))}
        </div>
      )}
      <div className="min-h-0 flex-1" data-testid="preview-body">
        <PreviewBody file={file} loaded={loaded} wrap={wrap} />
      </div>
      {!maximised && (
        <div
          aria-hidden
          className="absolute right-0 bottom-0 h-[26px] w-[26px] cursor-se-resize"
          onPointerDown={(event) => {
            startGesture('resize', event);
          }}
          onPointerMove={moveGesture}
          onPointerUp={endGesture}
          onPointerCancel={endGesture}
        />
      )}
    </div>
  );
}
