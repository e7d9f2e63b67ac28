// Compiled by `tsc -b` with the rest of the interface: each line below must be a type error,
// or the build fails on the unused directive.
import { connectDevice } from './bluetooth';
import { displaySetResolution } from './display';
import { connectWifi, wifiStatus } from './network';

export function optionsTheShellDoesNotRead(): void {
  // @ts-expect-error a misspelled option
  void connectWifi({ sssid: 'home' });
  // @ts-expect-error `ssid` is text
  void connectWifi({ ssid: 42 });
  // @ts-expect-error `ssid` is required
  void connectWifi({ password: 'secret' });
  // @ts-expect-error `mac` is required
  void connectDevice();
  // @ts-expect-error `width` is a number
  void displaySetResolution({ output: 'HDMI-A-1', width: '1920', height: 1080 });
  // @ts-expect-error the status reads no options
  void wifiStatus({ verbose: true });
}
