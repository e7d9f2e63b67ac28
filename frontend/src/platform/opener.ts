import { invoke } from './bridge';

/**
 * Hands a URL to the system's browser (or mail or phone program) through the
 * opener plugin, which accepts http, https, mailto and tel only. Rejects with
 * the plugin's text, or "no native bridge" outside the application.
 */
export async function openUrlWithSystem(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url });
}
