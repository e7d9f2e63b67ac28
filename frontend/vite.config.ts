import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

// The build output is packed into the shell's executable and served from the
// application's own scheme, so every reference must be an absolute /assets/
// path and every font a real file (the packer keys entries by file path).
export default defineConfig({
  base: '/',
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
});
