import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig([
  globalIgnores(['dist', 'node_modules']),
  {
    files: ['**/*.{ts,tsx}'],
    extends: [
      js.configs.recommended,
      tseslint.configs.strictTypeChecked,
      tseslint.configs.stylisticTypeChecked,
      reactHooks.configs.flat.recommended,
    ],
    languageOptions: {
      ecmaVersion: 2023,
      globals: globals.browser,
      parserOptions: {
        projectService: true,
        tsconfigRootDir: import.meta.dirname,
      },
    },
    rules: {
      '@typescript-eslint/consistent-type-imports': 'error',
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
      // The injected native bridge is reached through the platform module only,
      // so its typing, fallbacks and error texts live in one place.
      'no-restricted-properties': [
        'error',
        {
          object: 'window',
          property: '__DEVODIZ__',
          message: 'Use the platform bridge module (src/platform/bridge.ts).',
        },
      ],
    },
  },
  {
    // Commands are called by the platform module only: each area reaches the
    // native side through its client there, so names and shapes live in one place.
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/platform/**', 'src/test-support/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['**/platform/bridge', '**/platform/commands'],
              importNames: ['invoke'],
              message:
                'Call commands through a client in src/platform (platform/devices/<area>.ts).',
            },
          ],
        },
      ],
    },
  },
  {
    files: ['src/platform/bridge.ts', 'src/platform/bridge.test.ts'],
    rules: { 'no-restricted-properties': 'off' },
  },
  {
    files: ['src/workers/**/*.ts'],
    languageOptions: { globals: globals.worker },
  },
  {
    files: ['vite.config.ts', 'vitest.config.ts', 'test/**/*.ts'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['**/*.js'],
    extends: [js.configs.recommended],
    languageOptions: { globals: globals.node },
  },
]);
