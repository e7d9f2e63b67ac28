import type { LauncherCategory, LauncherEntry } from './launcher-entries';
import { shellQuote } from './launcher-entries';

interface Runner {
  runCommand: (command: string) => Promise<string>;
}

const NAME_WORDS: readonly (readonly [LauncherCategory, readonly string[]])[] = [
  [
    'Internet',
    [
      'chrome',
      'firefox',
      'edge',
      'opera',
      'safari',
      'brave',
      'slack',
      'discord',
      'zoom',
      'teams',
      'whatsapp',
    ],
  ],
  ['Office', ['word', 'excel', 'powerpoint', 'office', 'pages', 'numbers', 'keynote', 'notes']],
  [
    'Development',
    ['code', 'studio', 'intellij', 'xcode', 'terminal', 'iterm', 'postman', 'docker', 'git'],
  ],
  ['Graphics', ['photoshop', 'illustrator', 'figma', 'sketch', 'photos', 'blender']],
  ['AudioVideo', ['spotify', 'music', 'vlc', 'quicktime', 'tv', 'podcasts']],
  ['Games', ['steam', 'epic', 'games', 'minecraft', 'chess']],
  [
    'Utilities',
    [
      'calculator',
      'calendar',
      'maps',
      'weather',
      'clock',
      'contacts',
      'dictionary',
      'font',
      'keychain',
      'activity monitor',
      'disk utility',
    ],
  ],
  ['System', ['settings', 'system preferences', 'app store', 'finder', 'security']],
];

/** The category of an application bundle from words in its name. */
export function categoryFromName(name: string): LauncherCategory {
  const lower = name.toLowerCase();
  const row = NAME_WORDS.find(([, words]) => words.some((word) => lower.includes(word)));
  return row ? row[0] : 'Other';
}

const refused = (output: string) =>
  output.includes('No such file') || output.includes('Operation not permitted');

/** The bundles of the other platform's application folders; every path is quoted for the shell. */
export async function collectMacEntries(runner: Runner, home: string): Promise<LauncherEntry[]> {
  const entries: LauncherEntry[] = [];
  for (const directory of ['/Applications', `${home}/Applications`, '/System/Applications']) {
    try {
      const listing = await runner.runCommand(`ls -1 ${shellQuote(directory)} 2>&1`);
      if (refused(listing)) continue;
      for (const raw of listing.split('\n')) {
        const name = raw.trim();
        if (!name.endsWith('.app')) continue;
        const path = `${directory}/${name}`;
        const resources = await runner
          .runCommand(`ls -1 ${shellQuote(`${path}/Contents/Resources`)} 2>&1`)
          .catch(() => '');
        const icon = refused(resources)
          ? undefined
          : resources
              .split('\n')
              .map((line) => line.trim())
              .find((line) => line.toLowerCase().endsWith('.icns'));
        const entry: LauncherEntry = {
          name: name.slice(0, -'.app'.length),
          path,
          category: categoryFromName(name),
        };
        if (icon) entry.iconPath = `${path}/Contents/Resources/${icon}`;
        entries.push(entry);
      }
    } catch (error) {
      console.error('[launcher] Failed to read', directory, error);
    }
  }
  return entries;
}
