import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { DesktopPlaceholder } from './desktop/DesktopPlaceholder';
import { installProbes } from './platform/probes';
import './styles/global.css';

const rootElement = document.getElementById('root');
if (!rootElement) {
  throw new Error('The page has no element with the id "root".');
}

installProbes();

createRoot(rootElement).render(
  <StrictMode>
    <DesktopPlaceholder />
  </StrictMode>,
);
