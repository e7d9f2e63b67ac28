// Builds the interface once for the Chromium suites: node build-frontend.mjs OUT_DIR.
import { buildFrontend } from './lib/frontend-page.mjs';

const outDir = process.argv[2];
if (!outDir) {
  console.error('usage: node build-frontend.mjs OUT_DIR');
  process.exit(2);
}
buildFrontend(outDir);
console.log(`interface built into ${outDir}`);
