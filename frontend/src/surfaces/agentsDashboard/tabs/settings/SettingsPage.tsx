import { useState } from 'react';
import { findProvider } from '../../../../lib/llm-providers';
import { Toast } from '../../../../ui/Toast';
import { IntegrationSections } from './IntegrationSections';
import { ModelPicker } from './ModelPicker';
import { ProviderSection } from './ProviderSection';
import { useSettingsPage } from './useSettingsPage';

// The browser's platform text, read once: the platform does not change while the page runs.
// eslint-disable-next-line @typescript-eslint/no-deprecated -- the one text that names the platform in every engine
const ON_MAC = /mac/i.test(typeof navigator === 'undefined' ? '' : navigator.platform);

/** The agents dashboard's "Settings" page: the assistant's provider, model and integration credentials. */
export function SettingsPage() {
  const page = useSettingsPage();
  const [pickerOpen, setPickerOpen] = useState(false);
  const hasList = !(findProvider(page.provider)?.noList ?? true);
  return (
    <div data-testid="settings-page" className="relative h-full overflow-y-auto bg-surface-grey">
      <div className="mx-auto flex max-w-[880px] flex-col gap-5 p-8">
        <header className="flex items-start gap-4">
          <div className="flex-1">
            <h2 className="m-0 text-[22px] font-bold text-ink">Settings</h2>
            <p className="m-0 mt-1 text-[13px] text-grey">
              Configure your AI provider, model, and integration credentials.
            </p>
          </div>
          {!page.loading && (
            <button
              type="button"
              disabled={page.saving}
              onClick={() => {
                void page.save();
              }}
              className="cursor-pointer rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white disabled:cursor-default disabled:opacity-60"
            >
              {page.saving ? 'Saving…' : 'Save Settings'}
            </button>
          )}
        </header>
        {page.loading ? (
          <p className="m-0 text-sm text-grey">Loading…</p>
        ) : (
          <>
            <ProviderSection
              provider={page.provider}
              form={page.form}
              modelCount={page.models.length}
              listLoading={page.listLoading}
              onField={page.setField}
              onProvider={page.chooseProvider}
              onBrowse={() => {
                if (!hasList) return;
                void page.browse().then(() => {
                  setPickerOpen(true);
                });
              }}
            />
            <IntegrationSections form={page.form} onField={page.setField} onMac={ON_MAC} />
          </>
        )}
      </div>
      <ModelPicker
        open={pickerOpen}
        models={page.models}
        current={page.form.LLM_MODEL ?? ''}
        onPick={(id) => {
          page.setField('LLM_MODEL', id);
          setPickerOpen(false);
        }}
        onClose={() => {
          setPickerOpen(false);
        }}
      />
      <div className="pointer-events-none sticky bottom-0 h-0">
        <Toast toast={page.toast} successTone />
      </div>
    </div>
  );
}
