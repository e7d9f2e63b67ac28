import { useStore } from '../../lib/store';
import { clearDesktop } from '../clear-desktop';
import { desktopStore } from '../desktop-store';
import { isLinux } from '../is-linux';
import { toggleShown, toggleSurface } from '../surfaces';
import { askAgent } from './ask-agent';
import { chatBarStore, isExpanded, setChatFocused, setChatInput } from './chat-bar-store';
import { ChatBar } from './ChatBar';
import { useClockText } from './clock-text';
import { desktopVoice, voiceStore } from './desktop-voice';

/** The chat bar as the desktop wires it: its stores, the surfaces, the question and the voice. */
export function DesktopChatBar() {
  const bar = useStore(chatBarStore, (s) => s);
  const voice = useStore(voiceStore, (s) => s);
  const overlays = useStore(desktopStore, (s) => s.overlays);
  const terminalHidden = useStore(desktopStore, (s) => s.overlays.terminal && !s.terminalShown);
  const explorerHidden = useStore(
    desktopStore,
    (s) => s.overlays.fileExplorer && !s.fileExplorerShown,
  );
  const timeString = useClockText();

  return (
    <ChatBar
      input={bar.input}
      setInput={setChatInput}
      onFocus={() => {
        setChatFocused(true);
      }}
      onBlur={() => {
        setChatFocused(false);
      }}
      expanded={isExpanded(bar)}
      isLoading={bar.loading}
      timeString={timeString}
      overlays={overlays}
      onSend={() => {
        void askAgent();
      }}
      onToggle={toggleSurface}
      onOpenTarni={() => {
        toggleSurface('revedEvev');
      }}
      onClearAll={() => {
        void clearDesktop();
      }}
      onTerminalToggle={() => {
        toggleShown('terminal');
      }}
      onFileExplorerToggle={() => {
        toggleShown('fileExplorer');
      }}
      terminalHidden={terminalHidden}
      fileExplorerHidden={explorerHidden}
      listening={voice.listening}
      onMicToggle={() => {
        desktopVoice().toggleMic();
      }}
      speakerOn={voice.speakerOn}
      onSpeakerToggle={() => {
        desktopVoice().toggleSpeaker();
      }}
      speaking={voice.speaking}
      onStopSpeaking={() => {
        void desktopVoice().stopSpeaking();
      }}
      linux={isLinux}
    />
  );
}
