// The touch layout unit: a stub until the touch layout is built.
import './tablet.css';

import { useEffect } from 'react';

import { patchTranslations, translationsFor } from '../i18n/translations';
import { SUPPORTED_LANGUAGES } from '../model/sharedUnit';
import { scheduleSplashRemoval } from '../model/splash';

patchTranslations();

export function TabletApp() {
  const translations = translationsFor('en', 'tablet');
  useEffect(() => scheduleSplashRemoval(), []);
  return (
    <div className="tablet-app" data-layout="tablet" data-languages={SUPPORTED_LANGUAGES.length}>
      {translations.lyrics_mode} · {translations.infra_mode}
    </div>
  );
}
