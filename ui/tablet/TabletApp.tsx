// The touch layout: the shared model with the touch policy, its own start-up order and the
// frame sized for fingers. Whatever is not named as different here is the desktop's behaviour.
import './tablet.css';

import { useEffect, useMemo, useRef } from 'react';

import { runReactions } from '../core/reactions';
import { useStore } from '../core/store';
import { SLOT_COUNT } from '../extra-sounds/slotRules';
import { readStoredLanguage, tabletStartLanguage, textDirection } from '../i18n/languages';
import { patchTranslations } from '../i18n/translations';
import type { KeyDecider } from '../model/keys';
import { createModel, type ModelDom } from '../model/model';
import { modelReactions } from '../model/reactions';
import { runStartup } from '../model/startup';
import { StoragePermissionModal } from './StoragePermissionModal';
import { createPermissionStore, requestStoragePermission } from './storagePermission';
import { TABLET_POLICY } from './tabletPolicy';
import { tabletStartupSteps } from './tabletStartup';

patchTranslations();

// The touch layout's own keys come later; until then no key acts.
const noKey: KeyDecider = (_e, _focus, s) => ({ rule: 'none', actions: [], preventDefault: false, stopPropagation: false, held: s.held });
const KEY_MAP = { down: noKey, up: noKey };

export function TabletApp() {
  const mainPanelRef = useRef<HTMLElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const songViewRef = useRef<HTMLDivElement>(null);

  const { model, permission } = useMemo(() => {
    const made = createModel(TABLET_POLICY, { dom: {
      scrollContainer: () => scrollContainerRef.current, searchInput: () => null,
      mainPanel: () => mainPanelRef.current, songView: () => songViewRef.current,
    } satisfies ModelDom });
    // Known before the first render; the system locale plays no part.
    made.stores.settings.set({ lang: tabletStartLanguage(readStoredLanguage()) });
    return { model: made, permission: createPermissionStore() };
  }, []);
  const { stores, elements } = model;

  useEffect(() => {
    const steps = tabletStartupSteps({ permission, reload: () => window.location.reload() });
    const stopStartup = runStartup(steps, { model, dom: model.dom, keyMap: KEY_MAP });
    const { library, search, lyrics, settings, overlays, fileInfos, transport, autoPlay, adjuster } = stores;
    const stopReactions = runReactions(modelReactions(model, model.dom),
      [library, search, lyrics, settings, overlays, fileInfos, transport, autoPlay, adjuster]);
    return () => { stopReactions(); stopStartup(); model.dispose(); model.stop(); };
  }, [model, permission, stores]);

  const { lang } = useStore(stores.settings);
  const { hasStoragePermission } = useStore(permission);
  useStore(stores.library);
  const v = model.view();
  const t = v.translations;
  const direction = textDirection(lang);

  return (
    <div className={`dj-app-container tablet-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="tablet">
      <audio ref={elements.deck1} hidden preload="auto" />
      <audio ref={elements.deck2} hidden preload="auto" />
      {Array.from({ length: SLOT_COUNT }, (_, i) => (
        <audio key={i} hidden preload="auto" data-extra-sound-slot={i} ref={elements.soundSlots[i]} />
      ))}
      <div className="main-content">
        <aside id="left-sidebar" tabIndex={-1} className={`left-panel${v.isLeftPanelVisible ? '' : ' collapsed'}`}>
          <div className="directory-tree-container" tabIndex={-1} ref={scrollContainerRef} />
        </aside>
        <main className={`main-panel${v.isLeftPanelVisible ? '' : ' full-width'}`} tabIndex={-1} ref={mainPanelRef}>
          <div className="main-panel-top-section">
            <div className="song-view-container" ref={songViewRef} />
          </div>
        </main>
      </div>
      {hasStoragePermission === false && (
        <StoragePermissionModal translations={t} onRequest={() => { void requestStoragePermission(); }} />
      )}
    </div>
  );
}

export default TabletApp;
