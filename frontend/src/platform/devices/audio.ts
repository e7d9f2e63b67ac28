import { callDevice, type OptionsOf } from './device-call';

// Volume, microphone and media players: one function per device command, options typed from the shell's option table.

export const audioGetVolume = (...options: OptionsOf<'audio_get_volume'>) =>
  callDevice('audio_get_volume', ...options);
export const audioSetVolume = (...options: OptionsOf<'audio_set_volume'>) =>
  callDevice('audio_set_volume', ...options);
export const audioToggleMute = (...options: OptionsOf<'audio_toggle_mute'>) =>
  callDevice('audio_toggle_mute', ...options);
export const audioGetMicVolume = (...options: OptionsOf<'audio_get_mic_volume'>) =>
  callDevice('audio_get_mic_volume', ...options);
export const audioSetMicVolume = (...options: OptionsOf<'audio_set_mic_volume'>) =>
  callDevice('audio_set_mic_volume', ...options);
export const audioToggleMicMute = (...options: OptionsOf<'audio_toggle_mic_mute'>) =>
  callDevice('audio_toggle_mic_mute', ...options);
export const audioListSinks = (...options: OptionsOf<'audio_list_sinks'>) =>
  callDevice('audio_list_sinks', ...options);
export const audioListSources = (...options: OptionsOf<'audio_list_sources'>) =>
  callDevice('audio_list_sources', ...options);
export const audioSetSink = (...options: OptionsOf<'audio_set_sink'>) =>
  callDevice('audio_set_sink', ...options);
export const audioSetSource = (...options: OptionsOf<'audio_set_source'>) =>
  callDevice('audio_set_source', ...options);
export const audioMediaControl = (...options: OptionsOf<'audio_media_control'>) =>
  callDevice('audio_media_control', ...options);
