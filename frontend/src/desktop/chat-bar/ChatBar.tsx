import { LISTENING_BLUE, MIC_PULSE } from '../../ui/tokens';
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
import {
  useLayoutEffect,
  useRef,
  type CSSProperties,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import { SpinningRing } from '../../ui/SpinningRing';
import { colors, fonts } from '../../ui/tokens';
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

/** The input grows with its lines up to this height, then scrolls. */
const INPUT_MAX_HEIGHT = 120;
const MAGENTA = '#D4145A';

const barStyle: CSSProperties = {
  position: 'absolute',
  left: '50%',
  bottom: 20,
  transform: 'translateX(-50%)',
  width: 950,
  minHeight: 64,
  boxSizing: 'border-box',
  padding: '8px 16px',
  display: 'flex',
  alignItems: 'center',
  gap: 6,
  background: 'rgba(255,255,255,0.85)',
  border: '1px solid rgba(0,0,0,0.08)',
  boxShadow: '0 8px 32px rgba(0,0,0,0.12)',
  borderRadius: 9999,
  backdropFilter: 'blur(12px)',
  fontFamily: fonts.nunito,
  color: colors.ink,
  zIndex: 10,
};

const buttonStyle = (active = false, color: string = colors.ink): CSSProperties => ({
  position: 'relative',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  flex: 'none',
  width: 40,
  height: 40,
  border: 'none',
  borderRadius: '50%',
  cursor: 'pointer',
  color,
  background: active ? 'rgba(0,122,255,0.14)' : 'transparent',
});

interface BarButtonProps {
  element: BarElement;
  title: string;
  onClick?: (() => void) | undefined;
  active?: boolean;
  color?: string;
  dot?: boolean;
  pulsing?: boolean;
  children: ReactNode;
}

function BarButton({
  element,
  title,
  onClick,
  active,
  color,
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
      style={{
        ...buttonStyle(active, color),
        ...(pulsing && { animation: MIC_PULSE }),
      }}
    >
      {children}
      {dot && (
        <span
          data-testid="hidden-dot"
          style={{
            position: 'absolute',
            top: 6,
            right: 6,
            width: 8,
            height: 8,
            borderRadius: '50%',
            background: colors.green,
          }}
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
    <div data-testid="chat-bar" data-expanded={expanded ? 'true' : 'false'} style={barStyle}>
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
          style={{
            flex: 'none',
            border: 'none',
            background: 'transparent',
            padding: '0 8px',
            fontWeight: 900,
            letterSpacing: '0.12em',
            fontSize: 15,
            color: colors.ink,
            cursor: linux ? 'pointer' : 'default',
          }}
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
      <div
        data-bar-element="input"
        style={{ flex: 1, display: 'flex', alignItems: 'center', gap: 8, minWidth: 0 }}
      >
        <MessageCircle size={20} color={colors.grey} style={{ flex: 'none' }} aria-hidden="true" />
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
          style={{
            flex: 1,
            minWidth: 0,
            maxHeight: INPUT_MAX_HEIGHT,
            resize: 'none',
            border: 'none',
            outline: 'none',
            background: 'transparent',
            font: 'inherit',
            fontSize: 15,
            lineHeight: '22px',
            color: colors.ink,
          }}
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
        <span data-bar-element="spinner" style={{ display: 'flex', flex: 'none', padding: 8 }}>
          <SpinningRing size={22} />
        </span>
      )}
      {shown.has('send') && (
        <BarButton element="send" title="Send" onClick={props.onSend} color={colors.blue}>
          <Send size={20} />
        </BarButton>
      )}
      {shown.has('askTarni') && (
        <BarButton
          element="askTarni"
          title="Ask Tarni"
          active={overlays.revedEvev}
          color={MAGENTA}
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
          style={{
            flex: 'none',
            padding: '0 8px',
            fontSize: 13,
            fontWeight: 600,
            whiteSpace: 'nowrap',
          }}
        >
          {props.timeString}
        </span>
      )}
    </div>
  );
}
