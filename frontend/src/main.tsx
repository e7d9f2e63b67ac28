import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { installInputGuard } from './app/input-guard';
import { installProbes } from './platform/probes';
import './styles/global.css';

const rootElement = document.getElementById('root');
if (!rootElement) {
  throw new Error('The page has no element with the id "root".');
}

installInputGuard();
installProbes();

createRoot(rootElement).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
