import { describe, expect, it } from 'vitest';
import { collectEntries, hostKind, type LauncherPlatform } from './collect-entries';
import {
  categoryFromDesktopCategories,
  INSTALLER_PATH,
  launchLine,
  LIVE_CHECK,
  parseDesktopEntry,
} from './launcher-entries';

const entry = (...lines: string[]) => lines.join('\n');

describe('desktop entry parsing', () => {
  it.each([
    [
      'NoDisplay=true in a later section hides',
      entry('Name=A', 'Exec=a', '[Desktop Action x]', 'NoDisplay=true'),
      null,
    ],
    ['NoDisplay=false is listed', entry('Name=A', 'Exec=a', 'NoDisplay=false'), 'linux-exec:a'],
    ['Hidden=true is not looked at', entry('Name=A', 'Exec=a', 'Hidden=true'), 'linux-exec:a'],
    ['no Exec, no entry', entry('Name=A', 'Icon=a'), null],
    ['an empty Name is no Name', entry('Name=', 'Exec=a'), null],
    ['field codes go', entry('Name=V', 'Exec=viewer %u'), 'linux-exec:viewer'],
    [
      'all codes, first Exec wins',
      entry('Name=V', 'Exec=v %F --x %i %c %k', 'Exec=other'),
      'linux-exec:v  --x',
    ],
    ['an indented key does not match', entry(' Name=A', 'Exec=a'), null],
  ])('%s', (_, text, path) => {
    expect(parseDesktopEntry(text)?.path ?? null).toBe(path);
  });

  it('names, icons and categories', () => {
    expect(parseDesktopEntry(entry('Name= Viewer ', 'Exec=viewer', 'Icon=viewer'))).toEqual({
      name: 'Viewer',
      path: 'linux-exec:viewer',
      category: 'Other',
      iconPath: '/usr/share/icons/hicolor/48x48/apps/viewer.png',
    });
    expect(parseDesktopEntry(entry('Name=A', 'Exec=a', 'Icon=/opt/a/a.svg'))?.iconPath).toBe(
      '/opt/a/a.svg',
    );
    expect(parseDesktopEntry(entry('Name=A', 'Exec=a'))).not.toHaveProperty('iconPath');
  });

  it.each([
    ['GTK;Utility;', 'Utilities'],
    ['Education;', 'Other'],
    ['AudioVideo;Player;', 'AudioVideo'],
    [' ;WebBrowser; Game', 'Internet'],
    ['', 'Other'],
    ['toString;constructor', 'Other'],
  ])('Categories=%s gives %s', (value, category) => {
    expect(categoryFromDesktopCategories(value)).toBe(category);
  });
});

describe('launch line', () => {
  it.each([
    ['linux-exec:firefox', "nohup 'firefox' >/dev/null 2>&1 &"],
    ['linux-exec:app --x "a b"', "nohup 'app' '--x' 'a b' >/dev/null 2>&1 &"],
    // Shell syntax in an entry stays text: it is one argument, never a second command.
    [
      'linux-exec:app; rm -rf ~ $(id) `id`',
      "nohup 'app;' 'rm' '-rf' '~' '$(id)' '`id`' >/dev/null 2>&1 &",
    ],
    ["linux-exec:it's", "nohup 'it'\\''s' >/dev/null 2>&1 &"],
    ['linux-exec:', null],
    ['devodiz://code', null],
  ])('%s', (path, line) => {
    expect(launchLine(path)).toBe(line);
  });

  it('starts the installer as its fixed line', () => {
    expect(launchLine(INSTALLER_PATH)).toBe(
      'nohup sudo sh -c "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR WAYLAND_DISPLAY=$WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland calamares" >/dev/null 2>&1 &',
    );
  });
});

describe('collecting', () => {
  const HOME = '/home/u';
  function fakePlatform(files: Record<string, string>, live = '') {
    const calls: string[] = [];
    const platform: LauncherPlatform = {
      isInApp: () => true,
      homeDir: () => Promise.resolve(HOME),
      readDir: (dir) => {
        calls.push(`readDir ${dir}`);
        const names = Object.keys(files)
          .filter((path) => path.startsWith(`${dir}/`))
          .map((path) => path.slice(dir.length + 1));
        if (names.length === 0) return Promise.reject(new Error('forbidden path'));
        return Promise.resolve(names.map((name) => ({ name, isDirectory: false, isFile: true })));
      },
      readTextFile: (path) => {
        const text = files[path];
        return text === 'unreadable' || text === undefined
          ? Promise.reject(new Error('denied'))
          : Promise.resolve(text);
      },
      runCommand: (command) => {
        calls.push(`run ${command}`);
        return live === 'fail' ? Promise.reject(new Error('exit 1')) : Promise.resolve(live);
      },
    };
    return { platform, calls };
  }

  const files = {
    '/usr/share/applications/b.desktop': entry('Name=Same', 'Exec=system'),
    '/usr/share/applications/a.desktop': entry('Name=Zed', 'Exec=zed'),
    '/usr/share/applications/notes.txt': entry('Name=Txt', 'Exec=txt'),
    '/usr/share/applications/c.desktop': 'unreadable',
    [`${HOME}/.local/share/applications/b.desktop`]: entry('Name=Same', 'Exec=home'),
    [`${HOME}/.local/share/applications/e.desktop`]: entry('Name=Alpha', 'Exec=alpha'),
  };

  it('reads the folders in order; sorts; the system copy beats the home copy', async () => {
    const { platform, calls } = fakePlatform(files);
    const found = await collectEntries(platform, 'linux');
    expect(found.map((e) => `${e.name}=${e.path}`)).toEqual([
      'Alpha=linux-exec:alpha',
      'Same=linux-exec:system',
      'Zed=linux-exec:zed',
    ]);
    expect(calls).toEqual([
      'readDir /usr/share/applications',
      `readDir ${HOME}/.local/share/applications`,
      'readDir /var/lib/snapd/desktop/applications',
      'readDir /var/lib/flatpak/exports/share/applications',
      `readDir ${HOME}/.local/share/flatpak/exports/share/applications`,
      `run ${LIVE_CHECK}`,
    ]);
  });

  it.each([
    ['/usr/bin/calamares\nTARNI_LIVE\n', {}, true],
    ['', {}, false],
    ['fail', {}, false],
    [
      'TARNI_LIVE',
      { '/usr/share/applications/i.desktop': entry('Name=Install DevodIZ', 'Exec=own') },
      false,
    ],
  ])('live check %j adds the installer: %s', async (live, extra, adds) => {
    const { platform } = fakePlatform({ ...files, ...extra }, live);
    const installer = (await collectEntries(platform, 'linux')).find(
      (e) => e.name === 'Install DevodIZ',
    );
    expect(installer?.path === INSTALLER_PATH).toBe(adds);
    if (adds) {
      expect(installer).toEqual({
        name: 'Install DevodIZ',
        path: INSTALLER_PATH,
        category: 'System',
      });
    }
  });

  it('outside the application reads and runs nothing', async () => {
    const { platform, calls } = fakePlatform(files);
    const found = await collectEntries({ ...platform, isInApp: () => false }, 'linux');
    expect([found, calls]).toEqual([[], []]);
  });

  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64)', true, 'linux'],
    ['Mozilla/5.0 (Macintosh; Linux-like)', true, 'linux'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X)', false, 'mac'],
    ['Mozilla/5.0 (Windows NT 10.0)', false, 'other'],
  ])('host of %s', (agent, linux, kind) => {
    expect(hostKind(agent, linux)).toBe(kind);
  });
});
