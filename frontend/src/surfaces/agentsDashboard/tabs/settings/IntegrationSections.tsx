import { SettingsCard, SettingsNote } from './SettingsCard';
import { SettingsField } from './SettingsField';
import { sectionKeys, type SettingsForm, type SettingsSection } from './settings-keys';

export interface IntegrationSectionsProps {
  form: SettingsForm;
  onField: (key: string, value: string) => void;
  /** iMessage runs through a server on a Mac: its section shows only there. */
  onMac: boolean;
}

// The agent's own port, where a chat service's webhook reaches it once the user exposes it.
const webhook = (path: string) => `http://YOUR_HOST:8000${path}`;

/** The e-mail account and the chat services the agent can be reached through. */
export function IntegrationSections({ form, onField, onMac }: IntegrationSectionsProps) {
  const fields = (section: SettingsSection, keep: (key: string) => boolean = () => true) =>
    sectionKeys(section)
      .filter(({ key }) => keep(key))
      .map(({ key }) => (
        <SettingsField key={key} name={key} value={form[key] ?? ''} onChange={onField} />
      ));
  const slack = (key: string) => key.startsWith('SLACK_');
  return (
    <>
      <SettingsCard
        title="Email Integration"
        description="Configure SMTP/IMAP credentials so agents can read and send email."
      >
        <div className="grid grid-cols-2 gap-4">{fields('email')}</div>
      </SettingsCard>
      <SettingsCard
        title="Chatbot Integrations"
        description="Enable background listeners to communicate with the agent from your phone."
      >
        <div className="grid grid-cols-2 gap-4">
          <div className="flex flex-col gap-4">{fields('chat', slack)}</div>
          <div className="flex flex-col gap-4">{fields('chat', (key) => !slack(key))}</div>
        </div>
      </SettingsCard>
      <SettingsCard title="Signal">
        <div className="grid grid-cols-2 gap-4">{fields('signal')}</div>
      </SettingsCard>
      <SettingsCard title="Google Chat">
        <div className="grid grid-cols-2 gap-4">{fields('googleChat')}</div>
        <SettingsNote>{`Requires a public URL. Webhook: ${webhook('/webhook/google-chat')}`}</SettingsNote>
      </SettingsCard>
      <SettingsCard title="Microsoft Teams">
        <div className="grid grid-cols-2 gap-4">{fields('teams')}</div>
        <SettingsNote>
          {`Requires Azure Bot Service registration.\nWebhook: ${webhook('/webhook/teams')}`}
        </SettingsNote>
      </SettingsCard>
      {onMac && (
        <SettingsCard title="iMessage (BlueBubbles)">
          <div className="grid grid-cols-2 gap-4">{fields('imessage')}</div>
          <SettingsNote>
            Requires BlueBubbles Server running on this Mac with REST API enabled.
          </SettingsNote>
        </SettingsCard>
      )}
    </>
  );
}
