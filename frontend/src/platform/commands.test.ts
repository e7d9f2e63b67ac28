import { afterEach, describe, expect, it } from 'vitest';
import { commandModes } from '../generated/commands';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { invoke } from './commands';
import { connectWifi } from './devices/network';

afterEach(() => {
  removeFakeBridge();
});

describe('the command contract', () => {
  it("lists the shell's 81 commands, 26 of them synchronous", () => {
    const modes = Object.values(commandModes);
    expect(modes).toHaveLength(81);
    expect(modes.filter((m) => m === 'sync')).toHaveLength(26);
  });

  it('passes arguments through, and a device client wraps its options in `args`', async () => {
    const bridge = installFakeBridge({
      connect_wifi: () => ({ success: true, message: 'Connected to home' }),
      pty_kill: () => null,
    });

    await invoke('pty_kill', { id: 3 });
    const answer = await connectWifi({ ssid: 'home' });

    expect(bridge.callsOf('pty_kill')).toEqual([{ id: 3 }]);
    expect(bridge.callsOf('connect_wifi')).toEqual([{ args: { ssid: 'home' } }]);
    expect(answer).toEqual({ success: true, message: 'Connected to home' });
  });
});
