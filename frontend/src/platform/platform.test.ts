import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { platform } from './platform';

afterEach(() => {
  removeFakeBridge();
});

const EXPORTS = [
  'apiFetch',
  'assetUrl',
  'captureScreen',
  'clipboardRead',
  'clipboardWrite',
  'copyPath',
  'createFolder',
  'fileSize',
  'homeDir',
  'isInApp',
  'openPath',
  'readBinaryFile',
  'readDir',
  'readDirDetailed',
  'readTextFile',
  'removePath',
  'renamePath',
  'runCommand',
];

it('is one frozen object with exactly the 18 exports', () => {
  expect(Object.keys(platform).sort()).toEqual(EXPORTS);
  expect(Object.isFrozen(platform)).toBe(true);
});

// A tiny file system: names listed per directory, stat answers per path.
function fakeFiles() {
  const listings: Record<string, { name?: string; isDirectory: boolean; isFile: boolean }[]> = {
    '/tmp': [
      { name: 'a.txt', isDirectory: false, isFile: true },
      { name: 'sub', isDirectory: true, isFile: false },
      { name: 'dangling', isDirectory: false, isFile: false },
    ],
  };
  const info: Record<string, { size?: number | null; mtime?: number | null }> = {
    '/tmp/a.txt': { size: 12, mtime: 1_700_000_000_999 },
    '/tmp/sub': { size: 4096, mtime: null },
  };
  return installFakeBridge({
    'plugin:fs|read_dir': ({ path }) => {
      const key = String(path).replace(/[/\\]$/, '');
      const entries = listings[key];
      if (!entries) {
        throw new Error(`forbidden path: ${String(path)}`);
      }
      return entries;
    },
    'plugin:fs|stat': ({ path }) => {
      const entry = info[String(path)];
      if (!entry) {
        throw new Error(`failed to get metadata of path: ${String(path)}`);
      }
      return entry;
    },
    'plugin:fs|read_text_file': ({ path }) => {
      if (path !== '/tmp/a.txt') {
        throw new Error(`failed to open file at path: ${String(path)}`);
      }
      // As the native side answers: the text itself (invalid UTF-8 already replaced).
      return 'grüße';
    },
    // As the native side answers: the bytes in Base64 (here 00 ff 0a).
    'plugin:fs|read_file': () => 'AP8K',
    'plugin:path|resolve_directory': ({ directory }) =>
      directory === 21 ? '/home/u' : 'wrong directory',
    'plugin:clipboard-manager|read_text': () => null,
  });
}

describe('readDirDetailed', () => {
  it.each([['/tmp/'], ['/tmp']])(
    'of %s lists each entry under "/tmp/", with size and whole seconds, 0 where stat fails',
    async (path) => {
      fakeFiles();

      await expect(platform.readDirDetailed(path)).resolves.toEqual([
        { name: 'a.txt', path: '/tmp/a.txt', is_dir: false, size: 12, modified: 1_700_000_000 },
        { name: 'sub', path: '/tmp/sub', is_dir: true, size: 4096, modified: 0 },
        { name: 'dangling', path: '/tmp/dangling', is_dir: false, size: 0, modified: 0 },
      ]);
    },
  );

  it('adds no separator after a backslash, and asks stat for every entry at once', async () => {
    const bridge = installFakeBridge({
      'plugin:fs|read_dir': () => [
        { name: 'x', isDirectory: false, isFile: true },
        { name: 'y', isDirectory: false, isFile: true },
      ],
      'plugin:fs|stat': () => new Promise(() => undefined),
    });

    void platform.readDirDetailed('C:\\');
    await vi.waitFor(() => {
      expect(bridge.callsOf('plugin:fs|stat')).toEqual([{ path: 'C:\\x' }, { path: 'C:\\y' }]);
    });
  });

  it('rejects with the plugin text when the listing fails', async () => {
    fakeFiles();

    await expect(platform.readDirDetailed('/home/u/.config')).rejects.toThrow(
      'forbidden path: /home/u/.config',
    );
  });
});

describe('assetUrl', () => {
  it.each([
    ['/home/u/a b.png', 'asset://localhost/%2Fhome%2Fu%2Fa%20b.png'],
    [
      '/usr/share/icons/hicolor/48x48/apps/x.svg',
      'asset://localhost/%2Fusr%2Fshare%2Ficons%2Fhicolor%2F48x48%2Fapps%2Fx.svg',
    ],
    ['/tmp/100% #1?.txt', 'asset://localhost/%2Ftmp%2F100%25%20%231%3F.txt'],
    ['/home/u/café.mp4', 'asset://localhost/%2Fhome%2Fu%2Fcaf%C3%A9.mp4'],
  ])('inside the application makes %s into %s', async (path, url) => {
    installFakeBridge();

    await expect(platform.assetUrl(path)).resolves.toBe(url);
  });

  it('outside the application gives the path unchanged', async () => {
    await expect(platform.assetUrl('/home/u/a b.png')).resolves.toBe('/home/u/a b.png');
  });
});

describe('inside the application', () => {
  it('maps listing entries in order, an absent name to the empty text', async () => {
    installFakeBridge({
      'plugin:fs|read_dir': () => [{ isDirectory: true }, { name: 'f', isFile: true }],
    });

    await expect(platform.readDir('/')).resolves.toEqual([
      { name: '', isDirectory: true, isFile: false },
      { name: 'f', isDirectory: false, isFile: true },
    ]);
  });

  it('reads text as UTF-8, bytes as bytes, the home directory by its number', async () => {
    fakeFiles();

    await expect(platform.readTextFile('/tmp/a.txt')).resolves.toBe('grüße');
    await expect(platform.readBinaryFile('/tmp/a.txt')).resolves.toEqual(
      new Uint8Array([0, 255, 10]),
    );
    await expect(platform.homeDir()).resolves.toBe('/home/u');
  });

  it('gives 0 for the size of a missing file, but rejects reading its text', async () => {
    fakeFiles();

    await expect(platform.fileSize('/tmp/missing')).resolves.toBe(0);
    await expect(platform.fileSize('/tmp/a.txt')).resolves.toBe(12);
    await expect(platform.readTextFile('/tmp/missing')).rejects.toThrow(
      'failed to open file at path: /tmp/missing',
    );
  });

  it('reads an empty clipboard as the empty text', async () => {
    fakeFiles();

    await expect(platform.clipboardRead()).resolves.toBe('');
  });

  it.each([
    [
      'createFolder',
      () => platform.createFolder('/tmp/n'),
      'plugin:fs|mkdir',
      { path: '/tmp/n', options: { recursive: true } },
    ],
    [
      'removePath',
      () => platform.removePath('/tmp/n'),
      'plugin:fs|remove',
      { path: '/tmp/n', options: { recursive: true } },
    ],
    [
      'renamePath',
      () => platform.renamePath('/a', '/b'),
      'plugin:fs|rename',
      { oldPath: '/a', newPath: '/b' },
    ],
    [
      'copyPath',
      () => platform.copyPath('/a', '/b'),
      'plugin:fs|copy_file',
      { fromPath: '/a', toPath: '/b' },
    ],
    [
      'clipboardWrite',
      () => platform.clipboardWrite('hi'),
      'plugin:clipboard-manager|write_text',
      { text: 'hi' },
    ],
    ['captureScreen', () => platform.captureScreen('area'), 'capture_screen', { mode: 'area' }],
    ['openPath', () => platform.openPath('/tmp'), 'open_path', { path: '/tmp' }],
    ['runCommand', () => platform.runCommand('ls'), 'run_command', { command: 'ls' }],
  ])('%s calls %s with its arguments and passes its failure on', async (_name, call, cmd, args) => {
    const bridge = installFakeBridge({
      [cmd]: () => {
        throw new Error('Command refused');
      },
    });

    await expect(call()).rejects.toThrow('Command refused');
    expect(bridge.callsOf(cmd)).toEqual([args]);
  });
});

describe('outside the application', () => {
  it.each([
    ['readDir', () => platform.readDir('/'), []],
    ['readDirDetailed', () => platform.readDirDetailed('/'), []],
    ['readTextFile', () => platform.readTextFile('/etc/hostname'), ''],
    ['readBinaryFile', () => platform.readBinaryFile('/bin/sh'), new Uint8Array()],
    ['fileSize', () => platform.fileSize('/bin/sh'), 0],
    ['homeDir', () => platform.homeDir(), '/'],
    ['createFolder', () => platform.createFolder('/tmp/x'), undefined],
    ['removePath', () => platform.removePath('/tmp/x'), undefined],
    ['renamePath', () => platform.renamePath('/a', '/b'), undefined],
    ['copyPath', () => platform.copyPath('/a', '/b'), undefined],
  ])('%s falls back without touching anything', async (_name, call, expected) => {
    await expect(call()).resolves.toEqual(expected);
    expect(platform.isInApp()).toBe(false);
  });

  it.each([
    ['captureScreen', () => platform.captureScreen('full')],
    ['openPath', () => platform.openPath('/tmp')],
    ['runCommand', () => platform.runCommand('ls')],
  ])('%s rejects: there is no bridge', async (_name, call) => {
    await expect(call()).rejects.toThrow('no native bridge');
  });

  it('uses the browser clipboard and swallows its failures', async () => {
    const clipboard = {
      writeText: vi.fn(() => Promise.reject(new Error('denied'))),
      readText: vi.fn(() => Promise.reject(new Error('denied'))),
    };
    // A browser without any clipboard access first, then one that refuses.
    await expect(platform.clipboardWrite('x')).resolves.toBeUndefined();
    await expect(platform.clipboardRead()).resolves.toBe('');
    Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
    try {
      await expect(platform.clipboardWrite('x')).resolves.toBeUndefined();
      await expect(platform.clipboardRead()).resolves.toBe('');
      expect(clipboard.writeText).toHaveBeenCalledWith('x');
    } finally {
      Reflect.deleteProperty(navigator, 'clipboard');
    }
  });
});
