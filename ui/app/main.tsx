// Entry script: the base style sheet and the root; the layouts load on demand.
import './base.css';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import '../i18n/translations';
import { AppRoot } from './AppRoot';

const element = document.getElementById('root');
if (element) {
  createRoot(element).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
}
