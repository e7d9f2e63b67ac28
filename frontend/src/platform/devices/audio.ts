import type { DeviceArgs } from '../../generated/commands';
import { callDevice, type DeviceResponse } from './device-call';

// Volume, microphone and media players: one function per device command, options by their snake_case names.

export const audioGetVolume = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_get_volume', options);
export const audioSetVolume = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_set_volume', options);
export const audioToggleMute = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_toggle_mute', options);
export const audioGetMicVolume = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_get_mic_volume', options);
export const audioSetMicVolume = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_set_mic_volume', options);
export const audioToggleMicMute = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_toggle_mic_mute', options);
export const audioListSinks = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_list_sinks', options);
export const audioListSources = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_list_sources', options);
export const audioSetSink = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_set_sink', options);
export const audioSetSource = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_set_source', options);
export const audioMediaControl = (options?: DeviceArgs): Promise<DeviceResponse> =>
  callDevice('audio_media_control', options);
