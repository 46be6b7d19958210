// The touch layout: the shared model with the touch policy, its own start-up order and the
// frame sized for fingers. Whatever is not named as different here is the desktop's behaviour.
import './tablet.css';

import { useEffect, useMemo, useRef, type CSSProperties } from 'react';

import { runReactions } from '../core/reactions';
import { useSelected, useStore } from '../core/store';
import { SLOT_COUNT } from '../extra-sounds/slotRules';
import { readStoredLanguage, tabletStartLanguage, textDirection } from '../i18n/languages';
import { patchTranslations, text } from '../i18n/translations';
import { createModel, type ModelDom } from '../model/model';
import { modelReactions } from '../model/reactions';
import { runStartup } from '../model/startup';
import type { Settings } from '../settings/settingsRecord';
import { BackupSection } from '../library/backup/BackupSection';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { LyricsToolsSection } from '../lyrics/LyricsToolsSection';
import { StoragePermissionModal } from './StoragePermissionModal';
import { TabletExtraSounds } from './TabletExtraSounds';
import { TabletHeader } from './TabletHeader';
import { TabletSettingsWindow } from './TabletSettingsWindow';
import { TabletVolumeAdjuster } from './TabletVolumeAdjuster';
import { createPermissionStore, requestStoragePermission } from './storagePermission';
import { tabletKeyMap } from './tabletKeyboardMap';
import { TABLET_POLICY } from './tabletPolicy';
import { tabletStartupSteps } from './tabletStartup';

patchTranslations();

// The in-app picker is not mounted yet: the key map sees it closed.
const KEY_MAP = tabletKeyMap(() => false);

// The lyrics' colours and sizes ride on the frame itself, only as style properties.
const frameVariables = (s: Settings) => ({
  '--chord-color': s.chordColor, '--chord-font-weight': s.chordFontWeight || 'normal', '--highlight-color': s.highlightColor,
  '--lyrics-text-color': s.lyricsTextColor, '--lyrics-font-size': `${s.lyricsFontSize}px`,
}) as CSSProperties;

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

  const settingsState = useStore(stores.settings);
  const { lang, settings } = settingsState;
  const { hasStoragePermission } = useStore(permission);
  const lib = useStore(stores.library);
  const se = useStore(stores.search);
  const ly = useStore(stores.lyrics);
  const overlay = useStore(stores.overlays);
  const ap = useStore(stores.autoPlay);
  const adj = useStore(stores.adjuster);
  const nowPlayingItem = useSelected(stores.transport, (s) => s.nowPlayingItem);
  const v = model.view();
  const t = v.translations;
  const direction = textDirection(lang);

  return (
    <div className={`dj-app-container tablet-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="tablet"
      style={frameVariables(settings)}>
      <audio ref={elements.deck1} hidden preload="auto" />
      <audio ref={elements.deck2} hidden preload="auto" />
      {Array.from({ length: SLOT_COUNT }, (_, i) => (
        <audio key={i} hidden preload="auto" data-extra-sound-slot={i} ref={elements.soundSlots[i]} />
      ))}
      <TabletHeader settings={settings} lang={lang} translations={t} dispatch={model.dispatch} state={{
        mode: lib.mode, nowPlayingItem, prompterEnabled: settings.prompterEnabled, isPrompterScrolling: ly.isPrompterScrolling,
        autoPlay: ap.autoPlay, panel: overlay.panel, modal: overlay.modal, isVolumeAdjusterOpen: adj.isOpen,
        isSearchPanelOpen: se.isSearchPanelOpen, committedSearch: se.committedSearch, isFilterActive: se.isFilterActive,
        isLinkModeArmed: false, isEditingLyrics: ly.isEditingLyrics, selectedItem: lib.selectedItem,
        sortedFullTree: v.sortedFullTree, isLanguageMenuOpen: overlay.isLanguageMenuOpen,
      }} />
      <div className="main-content">
        {!adj.isOpen && <aside id="left-sidebar" tabIndex={-1} className={`left-panel${v.isLeftPanelVisible ? '' : ' collapsed'}`}>
          <div className="left-panel-header">
            <div className="tablet-mode-buttons">
              {(['lyrics', 'infra'] as const).map((mode) => (
                <button type="button" key={mode} className={`t-mode-btn${lib.mode === mode ? ' active' : ''}`}
                  onClick={() => { if (!v.isSearchOrFilterActive) model.dispatch({ type: 'changeMode', mode }); }}>
                  {text(t, mode === 'lyrics' ? 'lyrics_mode' : 'infra_mode')}
                </button>
              ))}
              {settings.manualCrossfade && <span className="tablet-fade-mark">Fade</span>}
            </div>
          </div>
          <div className="directory-tree-container" tabIndex={-1} ref={scrollContainerRef} />
        </aside>}
        <main className={`main-panel${v.isLeftPanelVisible ? '' : ' full-width'}`} tabIndex={-1} ref={mainPanelRef}>
          <div className="main-panel-top-section">
            {v.centreView === 'adjuster' && <TabletVolumeAdjuster model={model} translations={t} />}
            <div className="song-view-container" ref={songViewRef} hidden={v.centreView === 'adjuster'} />
          </div>
        </main>
        <TabletExtraSounds model={model} translations={t} showPanel={overlay.panel === 'extraSounds'}
          onPickSound={() => {}} onPickSet={() => {}} />
      </div>
      {overlay.modal === 'settings' && (
        <TabletSettingsWindow settings={settings} translations={t} defaults={TABLET_POLICY.defaultSettings}
          isSaving={settingsState.isSavingSettings} isResetting={settingsState.isResettingData}
          onSave={(draft) => model.dispatch({ type: 'saveSettings', settings: draft })}
          onApplyDefaults={() => model.dispatch({ type: 'applyDefaultSettings' })}
          onResetData={() => model.dispatch({ type: 'resetAllData' })}
          onClose={() => model.dispatch({ type: 'closeModal' })}
          autoLinkSection={(draft) => (
            <AutoLinkSection translations={t} infraLyricsMap={lib.linkMap}
              setInfraLyricsMap={(map) => model.dispatch({ type: 'setLinkMap', map })}
              getInfraLyricsMap={() => stores.library.get().linkMap} infraIconColor={draft.infraIconColor} />
          )}
          lyricsTools={<LyricsToolsSection translations={t} />}
          backupTools={<BackupSection translations={t} />}
          onBackup={() => model.dispatch({ type: 'backup' })} />
      )}
      {hasStoragePermission === false && (
        <StoragePermissionModal translations={t} onRequest={() => { void requestStoragePermission(); }} />
      )}
    </div>
  );
}

export default TabletApp;
