import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from './vite.config.ts';

// Files that need a document: every component test, and the modules that read `window` or
// draw into the DOM. Everything else runs under node, which starts in a fraction of jsdom's
// time; a new test that needs a document or `window` (storage, the bridge) is added here: under
// node it fails at once with "window is not defined".
const DOCUMENT_TESTS = [
  'src/**/*.test.tsx',
  'src/app/check-health.test.ts',
  'src/app/input-guard.test.ts',
  'src/desktop/shortcuts.test.ts',
  'src/desktop/tour/tour-walk.test.ts',
  'src/desktop/voice/desktop-voice.test.ts',
  'src/desktop/widgets.test.ts',
  'src/lib/frame-batch.test.ts',
  'src/lib/render-telemetry.test.ts',
  'src/lib/sanitize.test.ts',
  'src/lib/stored-record.test.ts',
  'src/lib/url-policy.test.ts',
  'src/platform/api-fetch.test.ts',
  'src/platform/bridge.test.ts',
  'src/platform/clients.test.ts',
  'src/platform/commands.test.ts',
  'src/platform/platform.test.ts',
  'src/platform/state-client.test.ts',
  'src/renderer/conversions.test.ts',
  'src/simulation/sandbox/frame-parts.test.ts',
  'src/surfaces/revedEvev/chat-stream.test.ts',
];
const ALL_TESTS = ['src/**/*.test.{ts,tsx}', 'test/**/*.test.ts'];

export default mergeConfig(
  viteConfig({ mode: 'test', command: 'serve' }),
  defineConfig({
    test: {
      restoreMocks: true,
      // The default 5 s fails tests that only wait on rendering when CI runs on two loaded cores.
      testTimeout: 20_000,
      projects: [
        {
          extends: true,
          test: { name: 'node', environment: 'node', include: ALL_TESTS, exclude: DOCUMENT_TESTS },
        },
        {
          extends: true,
          test: {
            name: 'document',
            environment: 'jsdom',
            include: DOCUMENT_TESTS,
            setupFiles: ['test/setup.ts', 'src/test-support/preload-lazy.ts'],
          },
        },
      ],
    },
  }),
);
