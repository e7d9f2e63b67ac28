/** What the preview draws for a file, chosen by its extension. */
export type PreviewKind =
  | 'image'
  | 'pdf'
  | 'spreadsheet'
  | 'markdown'
  | 'document'
  | 'archive'
  | 'video'
  | 'audio'
  | 'cameraImage'
  | 'text';

const KIND_EXTENSIONS: Readonly<Record<Exclude<PreviewKind, 'text'>, readonly string[]>> = {
  image: ['png', 'jpg', 'jpeg', 'gif', 'bmp', 'webp', 'ico', 'tiff', 'tif'],
  pdf: ['pdf'],
  spreadsheet: ['xlsx', 'xls', 'csv', 'tsv', 'ods'],
  markdown: ['md', 'markdown', 'mdx'],
  document: ['docx', 'pptx', 'doc', 'ppt', 'odt', 'rtf'],
  archive: ['zip', 'jar', 'apk', 'whl', 'egg', 'tar', 'gz'],
  video: ['mp4', 'mkv', 'avi', 'mov', 'webm', 'flv', 'wmv', 'm4v'],
  audio: ['mp3', 'wav', 'flac', 'aac', 'ogg', 'm4a', 'wma'],
  cameraImage: ['heic', 'heif', 'cr2', 'nef', 'arw', 'dng', 'orf', 'raf'],
};

const KIND_BY_EXTENSION = new Map<string, PreviewKind>(
  Object.entries(KIND_EXTENSIONS).flatMap(([kind, extensions]) =>
    extensions.map((extension) => [extension, kind as PreviewKind] as const),
  ),
);

// highlight.js names, by the extensions (or whole names) that use them.
const LANGUAGE_EXTENSIONS: Readonly<Record<string, readonly string[]>> = {
  dart: ['dart'],
  python: ['py', 'pyw', 'pyi'],
  javascript: ['js', 'mjs', 'cjs', 'jsx', 'graphql', 'gql'],
  typescript: ['ts', 'tsx'],
  html: ['html', 'htm', 'xhtml'],
  css: ['css', 'scss', 'sass', 'less'],
  json: ['json', 'jsonc'],
  yaml: ['yaml', 'yml'],
  ini: ['toml', 'ini', 'cfg', 'conf', 'gitconfig', 'editorconfig'],
  bash: [
    'env',
    'gitignore',
    'gitattributes',
    'sh',
    'bash',
    'zsh',
    'fish',
    'bashrc',
    'zshrc',
    'bash_profile',
  ],
  c: ['c', 'h'],
  cpp: ['cpp', 'cc', 'cxx', 'hpp', 'hh'],
  java: ['java'],
  kotlin: ['kt', 'kts'],
  groovy: ['groovy', 'gradle'],
  rust: ['rs'],
  go: ['go'],
  swift: ['swift'],
  ruby: ['rb'],
  php: ['php'],
  powershell: ['ps1'],
  lua: ['lua'],
  r: ['r'],
  xml: ['xml', 'xsd', 'xsl'],
  sql: ['sql'],
  dockerfile: ['dockerfile'],
  makefile: ['makefile'],
  vim: ['vimrc', 'vim'],
  latex: ['tex'],
  plaintext: ['txt', 'log', 'text'],
};

const LANGUAGE_BY_EXTENSION = new Map<string, string>(
  Object.entries(LANGUAGE_EXTENSIONS).flatMap(([language, extensions]) =>
    extensions.map((extension) => [extension, language] as const),
  ),
);

/**
 * The extension of a path, lower case: ".bashrc" gives "bashrc", "a.tar.gz"
 * gives "gz", and a name without a dot ("Makefile") is its own extension.
 */
export function extensionOf(path: string): string {
  const name = (path.split('/').pop() ?? '').toLowerCase();
  const dot = name.lastIndexOf('.');
  if (dot > 0) return name.slice(dot + 1);
  if (dot === 0 && !name.includes('.', 1)) return name.slice(1);
  return name;
}

export function previewKind(extension: string): PreviewKind {
  return KIND_BY_EXTENSION.get(extension) ?? 'text';
}

/** The highlight.js language of an extension; "plaintext" for one the table does not name. */
export function languageByExtension(extension: string): string {
  return LANGUAGE_BY_EXTENSION.get(extension) ?? 'plaintext';
}

/** Whether the extension has its own row in the language table (the header shows a code icon). */
export function hasLanguage(extension: string): boolean {
  return LANGUAGE_BY_EXTENSION.has(extension);
}

/** Every highlight.js language the table names, plaintext aside. */
export const TABLE_LANGUAGES: readonly string[] = Object.keys(LANGUAGE_EXTENSIONS).filter(
  (language) => language !== 'plaintext',
);
