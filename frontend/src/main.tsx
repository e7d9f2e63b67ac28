import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { installInputGuard } from './app/input-guard';
import './styles/global.css';

const rootElement = document.getElementById('root');
if (!rootElement) {
  throw new Error('The page has no element with the id "root".');
}

installInputGuard();
// Test builds only (vite --mode e2e): the product carries no probe.
if (import.meta.env.VITE_TEST_PROBES === '1') {
  await import('./test-support/install-probes');
}

createRoot(rootElement).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
