import {
  BEDROCK_RUNTIME_EXAMPLE,
  findProvider,
  LLM_PROVIDERS,
} from '../../../../lib/llm-providers';
import { ModelField } from './ModelField';
import { SettingsCard, SettingsNote } from './SettingsCard';
import { SettingsField } from './SettingsField';
import { sectionKeys, type SettingsForm } from './settings-keys';

export interface ProviderSectionProps {
  provider: string;
  form: SettingsForm;
  modelCount: number;
  listLoading: boolean;
  onField: (key: string, value: string) => void;
  onProvider: (id: string) => void;
  onBrowse: () => void;
}

/** "LLM Provider Configuration": the provider, its key, model and endpoint, and its notes. */
export function ProviderSection({
  provider,
  form,
  modelCount,
  listLoading,
  onField,
  onProvider,
  onBrowse,
}: ProviderSectionProps) {
  const chosen = findProvider(provider);
  return (
    <SettingsCard title="LLM Provider Configuration">
      <div className="flex flex-col gap-1">
        <label htmlFor="settings-provider" className="text-[13px] font-semibold text-ink">
          Provider
        </label>
        <select
          id="settings-provider"
          value={provider}
          onChange={(event) => {
            onProvider(event.target.value);
          }}
          className="rounded-sm border border-black/15 bg-white px-3 py-2 text-sm text-ink outline-none focus:border-blue"
        >
          {/* A stored id no provider has still shows as chosen, by its id. */}
          {!chosen && <option value={provider}>{provider}</option>}
          {LLM_PROVIDERS.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.name}
            </option>
          ))}
        </select>
      </div>
      {!chosen?.keyless && (
        <SettingsField name="LLM_API_KEY" value={form.LLM_API_KEY ?? ''} onChange={onField} />
      )}
      <ModelField
        value={form.LLM_MODEL ?? ''}
        onChange={(value) => {
          onField('LLM_MODEL', value);
        }}
        hasList={chosen ? !chosen.noList : false}
        loading={listLoading}
        count={modelCount}
        onBrowse={onBrowse}
      />
      <SettingsField name="LLM_URL" value={form.LLM_URL ?? ''} onChange={onField} />
      {chosen?.local && (
        <SettingsNote>{`Make sure your local ${chosen.name} instance is running.`}</SettingsNote>
      )}
      {provider === 'vertex' &&
        sectionKeys('vertex').map(({ key }) => (
          <SettingsField key={key} name={key} value={form[key] ?? ''} onChange={onField} />
        ))}
      {provider === 'bedrock' && (
        <SettingsNote>
          {`Amazon Bedrock uses your AWS credentials (IAM / Bedrock API keys). Set the endpoint to the regional runtime address, e.g. ${BEDROCK_RUNTIME_EXAMPLE}, with the region replaced as needed.`}
        </SettingsNote>
      )}
    </SettingsCard>
  );
}
