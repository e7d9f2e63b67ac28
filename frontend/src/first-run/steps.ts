import { findProvider } from '../lib/llm-providers';

/** A field of a wizard step: a text input (hidden when secret) or a selection. */
export interface StepField {
  key: string;
  label: string;
  placeholder?: string;
  secret?: boolean;
  options?: readonly ProviderOption[];
}

export interface ProviderOption {
  value: string;
  label: string;
  /** Stored under `LLM_URL` together with the value. */
  endpoint?: string;
}

export interface WizardStep {
  id: string;
  title: string;
  subtitle: string;
  hint?: string;
  fields: readonly StepField[];
  optional: boolean;
}

export const NAME_KEY = 'USER_NAME';
export const URL_KEY = 'LLM_URL';
export const COMPLETE_KEY = 'ONBOARDING_COMPLETE';

// The wizard offers a few of the providers; their names and endpoints come from the provider table.
const WIZARD_PROVIDER_IDS = ['openrouter', 'openai', 'anthropic', 'groq', 'ollama'] as const;

export const PROVIDERS: readonly ProviderOption[] = Object.freeze(
  WIZARD_PROVIDER_IDS.map((id) => {
    const provider = findProvider(id);
    if (!provider) throw new Error(`no provider ${id} in the provider table`);
    return { value: id, label: provider.name, endpoint: provider.defaultEndpoint };
  }),
);

export const STEPS: readonly WizardStep[] = Object.freeze([
  {
    id: 'name',
    title: 'Welcome to DevodIZ',
    subtitle: "Let's set things up. What should Tarni call you?",
    fields: [{ key: NAME_KEY, label: 'Your name', placeholder: 'Ada' }],
    optional: false,
  },
  {
    id: 'llm',
    title: 'Intelligence Engine',
    subtitle: 'Tarni needs a brain to think. Choose your preferred AI provider.',
    hint: 'Local models (Ollama/LMStudio) do not require an API key.',
    fields: [
      { key: 'LLM_PROVIDER', label: 'AI Provider', options: PROVIDERS },
      { key: 'LLM_MODEL', label: 'Model Name', placeholder: 'e.g. qwen/qwen3-coder or gpt-4o' },
      { key: 'LLM_API_KEY', label: 'API Key', placeholder: 'sk-or-v1-…', secret: true },
    ],
    optional: true,
  },
  {
    id: 'email',
    title: 'Connect your email',
    subtitle: 'Powers email cards, summaries and sending mail on your behalf.',
    hint: 'For Gmail, use an App Password (Google Account → Security → App Passwords), not your login password.',
    fields: [
      { key: 'SMTP_USER', label: 'Email address', placeholder: 'ada@example.com' },
      {
        key: 'SMTP_PASSWORD',
        label: 'App password',
        placeholder: '16-character app password',
        secret: true,
      },
    ],
    optional: true,
  },
  {
    id: 'telegram',
    title: 'Telegram bot',
    subtitle: 'Chat with Tarni from Telegram.',
    hint: 'Create a bot with @BotFather and paste the token here.',
    fields: [
      {
        key: 'TELEGRAM_BOT_TOKEN',
        label: 'Bot token',
        placeholder: '123456789:ABCdefGhIJKlmNoPQRstuVWXyz',
        secret: true,
      },
    ],
    optional: true,
  },
  {
    id: 'slack',
    title: 'Slack',
    subtitle: 'Talk to Tarni from your Slack workspace.',
    hint: 'Needs a Socket-Mode app with a bot token (xoxb-) and an app-level token (xapp-).',
    fields: [
      { key: 'SLACK_BOT_TOKEN', label: 'Bot token', placeholder: 'xoxb-…', secret: true },
      { key: 'SLACK_APP_TOKEN', label: 'App token', placeholder: 'xapp-…', secret: true },
    ],
    optional: true,
  },
  {
    id: 'discord',
    title: 'Discord',
    subtitle: 'Bring Tarni into your Discord server.',
    hint: 'Create an application on the Discord developer portal and paste its bot token here.',
    fields: [
      { key: 'DISCORD_BOT_TOKEN', label: 'Bot token', placeholder: 'Bot token', secret: true },
    ],
    optional: true,
  },
]);

/** The closing page's index, after the six steps. */
export const CLOSING_STEP = STEPS.length;
/** One progress dot per step and one for the closing page. */
export const DOT_COUNT = STEPS.length + 1;
