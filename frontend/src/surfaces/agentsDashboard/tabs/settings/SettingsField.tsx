import { TextField } from '../../../../ui/TextField';
import { settingsKey } from './settings-keys';

export interface SettingsFieldProps {
  name: string;
  value: string;
  onChange: (name: string, value: string) => void;
}

/** One settings key as a labelled field; a secret is a password field the browser never fills or keeps. */
export function SettingsField({ name, value, onChange }: SettingsFieldProps) {
  const { label, placeholder, masked } = settingsKey(name);
  return (
    <TextField
      label={label}
      value={value}
      placeholder={placeholder}
      name={name}
      type={masked ? 'password' : 'text'}
      autoComplete={masked ? 'new-password' : 'off'}
      spellCheck={false}
      data-settings-key={name}
      onChange={(text) => {
        onChange(name, text);
      }}
    />
  );
}
