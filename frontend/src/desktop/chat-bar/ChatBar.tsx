import {
  Bell,
  FolderSearch,
  LayoutGrid,
  MessageCircle,
  Mic,
  Puzzle,
  Send,
  SlidersHorizontal,
  Sparkles,
  Square,
  SquareTerminal,
  Trash2,
  Volume2,
  VolumeX,
} from 'lucide-react';
import { useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { SpinningRing } from '../../ui/SpinningRing';
import { colors, LISTENING_BLUE } from '../../ui/tokens';
import type { Overlays, SurfaceId } from '../surface-ids';
import { shownElements, type BarElement } from './bar-elements';

export interface ChatBarProps {
  input: string;
  setInput: (text: string) => void;
  onFocus: () => void;
  onBlur: () => void;
  expanded: boolean;
  isLoading: boolean;
  timeString: string;
  overlays: Overlays;
  onSend: () => void;
  onToggle: (id: SurfaceId) => void;
  onOpenTarni: () => void;
  onClearAll: () => void;
  onTerminalToggle: () => void;
  onFileExplorerToggle: () => void;
  terminalHidden: boolean;
  fileExplorerHidden: boolean;
  listening: boolean;
  onMicToggle: () => void;
  speakerOn: boolean;
  onSpeakerToggle: () => void;
  speaking: boolean;
  onStopSpeaking: () => void;
  /** The desktop runs on Linux: the product name opens the power menu, the Control Center shows. */
  linux: boolean;
}

/** The input grows with its lines up to this height (its `max-h` class), then scrolls. */
const INPUT_MAX_HEIGHT = 120;

const BAR =
  'absolute bottom-5 left-1/2 z-10 flex min-h-16 w-[950px] -translate-x-1/2 items-center gap-1.5 rounded-full border border-[rgba(0,0,0,0.08)] bg-[rgba(255,255,255,0.85)] px-4 py-2 font-nunito text-ink shadow-[0_8px_32px_rgba(0,0,0,0.12)] backdrop-blur-[12px]';
const BUTTON =
  'relative flex h-10 w-10 flex-none cursor-pointer items-center justify-center rounded-full border-none';

interface BarButtonProps {
  element: BarElement;
  title: string;
  onClick?: (() => void) | undefined;
  active?: boolean;
  /** The glyph's text colour class. */
  tone?: string;
  dot?: boolean;
  pulsing?: boolean;
  children: ReactNode;
}

function BarButton({
  element,
  title,
  onClick,
  active,
  tone = 'text-ink',
  dot,
  pulsing,
  children,
}: BarButtonProps) {
  return (
    <button
      type="button"
      data-bar-element={element}
      data-open={active ? 'true' : undefined}
      title={title}
      aria-label={title}
      onClick={onClick}
      className={`${BUTTON} ${tone} ${active ? 'bg-[rgba(0,122,255,0.14)]' : 'bg-transparent'} ${
        pulsing ? 'animate-[tarni-mic-pulse_1.2s_ease-in-out_infinite]' : ''
      }`}
    >
      {children}
      {dot && (
        <span
          data-testid="hidden-dot"
          className="absolute top-1.5 right-1.5 h-2 w-2 rounded-full bg-green"
        />
      )}
    </button>
  );
}

/**
 * The bar at the bottom of the workspace: the product name, the launcher, the
 * question input and the desktop's main buttons with the clock. Focus or text
 * expands it (the side groups give way to the input); while a question runs
 * the spinner stands in for the send button.
 */
export function ChatBar(props: ChatBarProps) {
  const { input, expanded, isLoading, overlays, linux } = props;
  const shown = new Set(shownElements({ expanded, loading: isLoading, linux }));
  const field = useRef<HTMLTextAreaElement>(null);

  useLayoutEffect(() => {
    const area = field.current;
    if (!area) return;
    area.style.height = 'auto';
    area.style.height = `${String(Math.min(area.scrollHeight, INPUT_MAX_HEIGHT))}px`;
  }, [input]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    props.onSend();
  };
  const speakerTitle = props.speaking
    ? 'Stop speaking'
    : props.speakerOn
      ? 'Voice replies on (spoken for voice questions)'
      : 'Voice replies off';

  return (
    <div data-testid="chat-bar" data-expanded={expanded ? 'true' : 'false'} className={BAR}>
      {shown.has('brand') && (
        <button
          type="button"
          data-bar-element="brand"
          title={linux ? 'Session Control' : undefined}
          onClick={
            linux
              ? () => {
                  props.onToggle('powerMenu');
                }
              : undefined
          }
          className={`flex-none border-none bg-transparent px-2 text-[15px] font-black tracking-[0.12em] text-ink ${
            linux ? 'cursor-pointer' : 'cursor-default'
          }`}
        >
          DevodIZ
        </button>
      )}
      {shown.has('applications') && (
        <BarButton
          element="applications"
          title="Applications"
          active={overlays.appLauncher}
          onClick={() => {
            props.onToggle('appLauncher');
          }}
        >
          <LayoutGrid size={20} />
        </BarButton>
      )}
      <div data-bar-element="input" className="flex min-w-0 flex-1 items-center gap-2">
        <MessageCircle size={20} color={colors.grey} className="flex-none" aria-hidden="true" />
        <textarea
          ref={field}
          data-testid="chat-input"
          rows={1}
          value={input}
          placeholder={props.listening ? 'Listening… speak, then pause to send' : 'Ask Agent...'}
          onChange={(event) => {
            props.setInput(event.target.value);
          }}
          onFocus={props.onFocus}
          onBlur={props.onBlur}
          onKeyDown={onKeyDown}
          className="max-h-[120px] min-w-0 flex-1 resize-none border-none bg-transparent text-[15px] leading-[22px] text-ink outline-none"
        />
      </div>
      {shown.has('mic') && (
        <BarButton
          element="mic"
          title={props.listening ? 'Stop listening' : 'Speak to Tarni'}
          active={props.listening}
          pulsing={props.listening}
          onClick={props.onMicToggle}
        >
          <Mic size={20} color={props.listening ? LISTENING_BLUE : undefined} />
        </BarButton>
      )}
      {shown.has('speaker') && (
        <BarButton
          element="speaker"
          title={speakerTitle}
          onClick={props.speaking ? props.onStopSpeaking : props.onSpeakerToggle}
        >
          {props.speaking ? (
            <Square size={18} />
          ) : props.speakerOn ? (
            <Volume2 size={20} />
          ) : (
            <VolumeX size={20} />
          )}
        </BarButton>
      )}
      {shown.has('spinner') && (
        <span data-bar-element="spinner" className="flex flex-none p-2">
          <SpinningRing size={22} />
        </span>
      )}
      {shown.has('send') && (
        <BarButton element="send" title="Send" onClick={props.onSend} tone="text-blue">
          <Send size={20} />
        </BarButton>
      )}
      {shown.has('askTarni') && (
        <BarButton
          element="askTarni"
          title="Ask Tarni"
          active={overlays.revedEvev}
          tone="text-[#D4145A]"
          onClick={props.onOpenTarni}
        >
          <Sparkles size={20} />
        </BarButton>
      )}
      {shown.has('clear') && (
        <BarButton element="clear" title="Clear Windows" onClick={props.onClearAll}>
          <Trash2 size={20} />
        </BarButton>
      )}
      {shown.has('plugins') && (
        <BarButton
          element="plugins"
          title="Plugins"
          active={overlays.agentsDashboard}
          onClick={() => {
            props.onToggle('agentsDashboard');
          }}
        >
          <Puzzle size={20} />
        </BarButton>
      )}
      {shown.has('projectLens') && (
        <BarButton
          element="projectLens"
          title="Project Lens"
          active={overlays.fileExplorer}
          dot={props.fileExplorerHidden}
          onClick={props.onFileExplorerToggle}
        >
          <FolderSearch size={20} />
        </BarButton>
      )}
      {shown.has('terminal') && (
        <BarButton
          element="terminal"
          title="Terminal"
          active={overlays.terminal}
          dot={props.terminalHidden}
          onClick={props.onTerminalToggle}
        >
          <SquareTerminal size={20} />
        </BarButton>
      )}
      {shown.has('notifications') && (
        <BarButton
          element="notifications"
          title="Notifications"
          active={overlays.notificationDashboard}
          onClick={() => {
            props.onToggle('notificationDashboard');
          }}
        >
          <Bell size={20} />
        </BarButton>
      )}
      {shown.has('controlCenter') && (
        <BarButton
          element="controlCenter"
          title="Control Center"
          active={overlays.controlCenter}
          onClick={() => {
            props.onToggle('controlCenter');
          }}
        >
          <SlidersHorizontal size={20} />
        </BarButton>
      )}
      {shown.has('clock') && (
        <span
          data-bar-element="clock"
          className="flex-none px-2 text-[13px] font-semibold whitespace-nowrap"
        >
          {props.timeString}
        </span>
      )}
    </div>
  );
}
