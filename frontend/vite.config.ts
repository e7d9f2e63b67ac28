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
    alias: [
      {
        find: 'devodiz:test-probes',
        replacement: source(
          mode === 'e2e' ? 'test-support/install-probes.ts' : 'test-support/no-probes.ts',
        ),
      },
      // The sandbox frames run d3's own browser script, which d3's package map offers only
      // under a condition of its own; its text is taken by path (with any query kept).
      {
        find: /^d3\/dist\/d3\.min\.js(?=\?|$)/,
        replacement: fileURLToPath(new URL('./node_modules/d3/dist/d3.min.js', import.meta.url)),
      },
    ],
  },
  plugins: [react(), tailwindcss()],
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    assetsInlineLimit: 0,
    emptyOutDir: true,
    rolldownOptions: {
      // The simulation view is an input of its own until the simulation widgets import it:
      // the product then carries its drawing hosts and their libraries as modules beside the
      // entry, loaded only when a spec of their engine is first shown.
      input: {
        index: fileURLToPath(new URL('./index.html', import.meta.url)),
        'simulation-view': source('simulation/SimulationView.tsx'),
      },
    },
  },
  worker: {
    format: 'es',
  },
}));
