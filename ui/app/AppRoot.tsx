// The root: a copy of the static splash for 2,000 ms, then the layout chosen from
// the OS type, fetched with its own style sheet before it shows.
import { lazy, Suspense, useEffect, useState } from 'react';

import { chooseLayout, LAYOUT_CHOICE_DELAY_MS, type LayoutMode } from './layoutChoice';
import { splashScale } from '../model/splash';
import { PRODUCT_NAME } from '../i18n/fixedTexts';

const DesktopApp = lazy(() => import('../desktop/DesktopApp').then((m) => ({ default: m.DesktopApp })));
const TabletApp = lazy(() => import('../tablet/TabletApp').then((m) => ({ default: m.TabletApp })));

export function Splash() {
  return (
    <div id="splash-screen">
      <div className="splash-content">
        <img src="/icons/logo.png" className="splash-logo" alt={`${PRODUCT_NAME} Logo`} />
        <div className="splash-text">{PRODUCT_NAME}</div>
      </div>
    </div>
  );
}

export function AppRoot() {
  const [layoutMode, setLayoutMode] = useState<LayoutMode>('loading');

  useEffect(() => {
    const timer = setTimeout(() => setLayoutMode(chooseLayout()), LAYOUT_CHOICE_DELAY_MS * splashScale());
    return () => clearTimeout(timer);
  }, []);

  if (layoutMode === 'loading') return <Splash />;
  return (
    <Suspense fallback={null}>{layoutMode === 'tablet' ? <TabletApp /> : <DesktopApp />}</Suspense>
  );
}
