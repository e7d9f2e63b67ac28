import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const source = (path: string) => fileURLToPath(new URL(`./src/${path}`, import.meta.url));

// The build output is packed into the shell's executable and served from the
// application's own scheme, so every reference must be an absolute /assets/
// path and every font a real file (the packer keys entries by file path).
export default defineConfig(({ mode }) => ({
  base: '/',
  // The test build (--mode e2e) imports every area's probes from the entry, synchronously, so
  // they exist before the first render; the product imports an empty module in their place.
  resolve: {
    alias: {
      'devodiz:test-probes': source(
        mode === 'e2e' ? 'test-support/install-probes.ts' : 'test-support/no-probes.ts',
      ),
    },
  },
  plugins: [react(), tailwindcss()],
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    assetsInlineLimit: 0,
    emptyOutDir: true,
  },
  worker: {
    format: 'es',
  },
}));
