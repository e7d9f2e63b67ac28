// The twenty settings the page edits, in the order the form holds and sends them.

export type SettingsSection =
  'provider' | 'vertex' | 'email' | 'chat' | 'signal' | 'googleChat' | 'teams' | 'imessage';

export interface SettingsKey {
  key: string;
  section: SettingsSection;
  label: string;
  placeholder: string;
  /** A secret: a password field, never filled in by the browser. */
  masked: boolean;
  /** The value when the agent holds none. */
  fallback: string;
}

const row = (
  key: string,
  section: SettingsSection,
  label: string,
  placeholder: string,
  masked = false,
  fallback = '',
): SettingsKey => ({ key, section, label, placeholder, masked, fallback });

export const SETTINGS_KEYS: readonly SettingsKey[] = Object.freeze([
  row('LLM_API_KEY', 'provider', 'API Key', 'sk-…', true),
  row('LLM_MODEL', 'provider', 'Model', 'e.g. qwen/qwen3-coder, llama3.2:latest'),
  row('LLM_URL', 'provider', 'API Endpoint URL', 'https://api.example.com/v1/chat/completions'),
  row('VERTEX_PROJECT_ID', 'vertex', 'GCP Project ID', 'my-gcp-project'),
  row('VERTEX_LOCATION', 'vertex', 'GCP Location', 'us-central1', false, 'us-central1'),
  row(
    'VERTEX_SA_KEY_PATH',
    'vertex',
    'Service Account Key Path (optional)',
    '/path/to/service-account.json',
  ),
  row('SMTP_USER', 'email', 'Email Address', 'you@example.com'),
  row('SMTP_PASSWORD', 'email', 'App-Specific Password', '16-character Google app password', true),
  row('SLACK_BOT_TOKEN', 'chat', 'Slack Bot Token', 'xoxb-…', true),
  row('SLACK_APP_TOKEN', 'chat', 'Slack App Token', 'xapp-…', true),
  row('TELEGRAM_BOT_TOKEN', 'chat', 'Telegram Bot Token', 'Get from @BotFather', true),
  row('DISCORD_BOT_TOKEN', 'chat', 'Discord Bot Token', 'Discord Developer Portal', true),
  row('SIGNAL_CLI_REST_API_URL', 'signal', 'REST API URL', 'http://localhost:8080'),
  row('SIGNAL_PHONE_NUMBER', 'signal', 'Phone Number', '+1234567890'),
  row(
    'GOOGLE_CHAT_VERIFICATION_TOKEN',
    'googleChat',
    'Verification Token',
    'Shared secret token',
    true,
  ),
  row(
    'GOOGLE_CHAT_SA_JSON_PATH',
    'googleChat',
    'Service Account JSON Path',
    '/path/to/service-account.json',
  ),
  row('TEAMS_APP_ID', 'teams', 'App ID', 'Azure Bot App ID'),
  row('TEAMS_APP_PASSWORD', 'teams', 'App Password', 'Azure Bot App Password', true),
  row(
    'BLUEBUBBLES_URL',
    'imessage',
    'BlueBubbles Server URL',
    'http://localhost:1234',
    false,
    'http://localhost:1234',
  ),
  row('BLUEBUBBLES_PASSWORD', 'imessage', 'Password', 'BlueBubbles server password', true),
]);

/** The form: each of the twenty keys to its text. */
export type SettingsForm = Readonly<Record<string, string>>;

/** The form before anything is loaded: every key empty. */
export const EMPTY_FORM: SettingsForm = Object.freeze(
  Object.fromEntries(SETTINGS_KEYS.map(({ key }) => [key, ''])),
);

const BY_KEY = new Map(SETTINGS_KEYS.map((entry) => [entry.key, entry]));

/** The row of `key`; every key the page names is in the table. */
export function settingsKey(key: string): SettingsKey {
  const entry = BY_KEY.get(key);
  if (!entry) throw new Error(`${key} is not a settings key`);
  return entry;
}

/** The rows of one section, in table order. */
export const sectionKeys = (section: SettingsSection) =>
  SETTINGS_KEYS.filter((entry) => entry.section === section);
