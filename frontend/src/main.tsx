import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { installInputGuard } from './app/input-guard';
import './styles/global.css';
import './widgets';
import './detail-views';
import { startClipboardFeed } from './surfaces/clipboardHistory/clipboard-store';
// Test builds only (vite --mode e2e): the probes; the product resolves this to an empty module.
import 'devodiz:test-probes';

const rootElement = document.getElementById('root');
if (!rootElement) {
  throw new Error('The page has no element with the id "root".');
}

installInputGuard();
startClipboardFeed();

createRoot(rootElement).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
