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
import { BackupSection } from '../library/backup/BackupSection';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { LyricsToolsSection } from '../lyrics/LyricsToolsSection';
import type { Settings } from '../settings/settingsRecord';
import { FloatingControl, useLyricsDoubleTap } from './FloatingControl';
import { autoPlayViewShown, TabletAutoPlayView } from './TabletAutoPlay';
import { TabletEqualizer } from './TabletEqualizer';
import { StoragePermissionModal } from './StoragePermissionModal';
import { playerBarHasContent, SpeedIndicator, TabletPlayerBar } from './TabletPlayback';
import { TabletHeader } from './TabletHeader';
import { loadPickedSounds, TabletExtraSounds } from './TabletExtraSounds';
import { TabletSettingsWindow } from './TabletSettingsWindow';
import { TabletVolumeAdjuster } from './TabletVolumeAdjuster';
import { tabletKeyMap } from './tabletKeyboardMap';
import { FolderPicker } from './FolderPicker';
import { createMigrationStore, MigrationOverlay } from './migrationOverlay';
import { TabletLibraryList } from './TabletLibraryList';
import { TabletLyricsArea, TabletSidePanels } from './TabletPanels';
import { createTabletList, tabletListReactions } from './tabletLibrary';
import { createTabletRoots, type TabletRoots } from './tabletRoots';
import { createPermissionStore, requestStoragePermission } from './storagePermission';
import { TABLET_POLICY } from './tabletPolicy';
import { tabletStartupSteps } from './tabletStartup';

patchTranslations();

// The lyrics' colours and sizes ride on the frame itself, only as style properties.
const frameVariables = (s: Settings) => ({
  '--chord-color': s.chordColor, '--chord-font-weight': s.chordFontWeight || 'normal', '--highlight-color': s.highlightColor,
  '--lyrics-text-color': s.lyricsTextColor, '--lyrics-font-size': `${s.lyricsFontSize}px`,
}) as CSSProperties;

export function TabletApp() {
  const mainPanelRef = useRef<HTMLElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const songViewRef = useRef<HTMLDivElement>(null);

  const { model, permission, list, roots, migration, keyMap } = useMemo(() => {
    // The folder button and the link button go through the in-app picker, never a native dialog.
    let picking: TabletRoots | null = null;
    const made = createModel(TABLET_POLICY, { dom: {
      scrollContainer: () => scrollContainerRef.current, searchInput: () => null,
      mainPanel: () => mainPanelRef.current, songView: () => songViewRef.current,
    } satisfies ModelDom, handlers: {
      chooseLibraryRoot: () => { void picking?.openPicker('main'); },
      linkLyrics: () => picking?.linkLyrics(),
      closeFolderPicker: () => picking?.closePicker(),
    } });
    picking = createTabletRoots(made);
    // Known before the first render; the system locale plays no part.
    made.stores.settings.set({ lang: tabletStartLanguage(readStoredLanguage()) });
    const rootsMade = picking;
    return { model: made, permission: createPermissionStore(), list: createTabletList(made), roots: picking,
      migration: createMigrationStore(), keyMap: tabletKeyMap(() => rootsMade.picker.get().isFolderSelectorOpen) };
  }, []);
  const { stores, elements } = model;

  useEffect(() => {
    const steps = tabletStartupSteps({ permission, migration, reload: () => window.location.reload() });
    const stopStartup = runStartup(steps, { model, dom: model.dom, keyMap });
    const { library, search, lyrics, settings, overlays, fileInfos, transport, autoPlay, adjuster } = stores;
    const stopReactions = runReactions([...modelReactions(model, model.dom), ...tabletListReactions(model, model.dom)],
      [library, search, lyrics, settings, overlays, fileInfos, transport, autoPlay, adjuster]);
    return () => { stopReactions(); stopStartup(); model.dispose(); model.stop(); };
  }, [model, permission, migration, stores, keyMap]);

  const settingsState = useStore(stores.settings);
  const { lang, settings } = settingsState;
  const { hasStoragePermission } = useStore(permission);
  const picker = useStore(roots.picker);
  const lib = useStore(stores.library);
  const se = useStore(stores.search);
  const ly = useStore(stores.lyrics);
  const overlay = useStore(stores.overlays);
  const ap = useStore(stores.autoPlay);
  const adj = useStore(stores.adjuster);
  const nowPlayingItem = useSelected(stores.transport, (s) => s.nowPlayingItem);
  const playbackRate = useSelected(stores.transport, (s) => s.playbackRate);
  const eqSettings = useSelected(stores.transport, (s) => s.eqSettings);
  const fileInfos = useStore(stores.fileInfos);
  const v = model.view();
  const t = v.translations;
  const direction = textDirection(lang);
  const isPlaying = useSelected(stores.transport, (s) => s.isPlaying);
  const lyricsTaps = useLyricsDoubleTap((target) => !!songViewRef.current?.contains(target as Node | null),
    () => model.dispatch({ type: 'resetPrompter' }));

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
        isLinkModeArmed: picker.isLinkModeArmed, isEditingLyrics: ly.isEditingLyrics, selectedItem: v.selectedItem,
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
            <button type="button" className="tablet-icon-btn folder-select-btn"
              title={lib.mode === 'lyrics' ? 'Sözler için klasör ekle' : 'Şarkılar için klasör ekle'}
              onClick={() => model.dispatch({ type: 'chooseLibraryRoot' })}>
              <i className="bi bi-folder-plus" />
            </button>
          </div>
          <div className="directory-tree-container" tabIndex={-1} ref={scrollContainerRef}>
            <TabletLibraryList model={model} list={list} takeTap={roots.takeTap} />
          </div>
        </aside>}
        <main className={`main-panel${v.isLeftPanelVisible ? '' : ' full-width'}`} tabIndex={-1} ref={mainPanelRef}>
          <div className="main-panel-top-section">
            <div className="song-view-container tablet-lyrics-area" onTouchStart={lyricsTaps.onTouchStart} onDoubleClick={lyricsTaps.onDoubleClick}>
              {v.centreView === 'adjuster' ? <TabletVolumeAdjuster model={model} translations={t} /> : autoPlayViewShown(lib.mode, ap.autoPlay) ? (
                <TabletAutoPlayView transport={stores.transport} translations={t} ap={ap} queue={model.autoPlay.queue()} settings={settings}
                  nowPlayingItem={nowPlayingItem} dispatch={model.dispatch} lyrics={<TabletLyricsArea model={model} songViewRef={songViewRef} />} />
              ) : <TabletLyricsArea model={model} songViewRef={songViewRef} />}
              {overlay.isSpeedIndicatorVisible && <SpeedIndicator translations={t} playbackRate={playbackRate} />}
              <FloatingControl translations={t} dispatch={model.dispatch} mode={lib.mode} isPrompterScrolling={ly.isPrompterScrolling}
                isPlaying={isPlaying} songLoaded={!!nowPlayingItem} searchOrFilter={v.isSearchOrFilterActive}
                isVolumeAdjusterOpen={adj.isOpen} prompterSpeed={settings.prompterSpeed} playbackRate={playbackRate}
                iconColor={settings.infraIconColor} />
            </div>
          </div>
          {!adj.isOpen && (
            <TabletPlayerBar transport={stores.transport} translations={t} policy={model.policy} selectedItem={v.selectedItem}
              fileInfos={fileInfos} dispatch={model.dispatch} leftPanelShown={v.isLeftPanelVisible}
              hasContent={playerBarHasContent({ songsMode: lib.mode === 'infra', searchOrFilter: v.isSearchOrFilterActive, nowPlaying: !!nowPlayingItem })} />
          )}
        </main>
        <div className="right-panel-container">
          <TabletSidePanels model={model} />
          <TabletExtraSounds model={model} translations={t} showPanel={overlay.panel === 'extraSounds'}
            onPickSound={(slot) => { void roots.openPicker('extra-single', slot); }} onPickSet={() => { void roots.openPicker('extra-set'); }} />
          {overlay.panel === 'eq' && lib.mode === 'infra' && nowPlayingItem && (
            <TabletEqualizer nowPlayingItem={nowPlayingItem} translations={t} policy={model.policy} eqSettings={eqSettings}
              playbackRate={playbackRate} dispatch={model.dispatch} />
          )}
        </div>
      </div>
      {picker.isFolderSelectorOpen && picker.storageRoot && (
        <FolderPicker storageRoot={picker.storageRoot} mode={picker.folderSelectorMode} highlightColor={settings.highlightColor}
          translations={t} onCancel={roots.closePicker} onSelect={(folder, fileName) => {
            const { folderSelectorMode: mode, folderSelectorSlotIndex: slot } = roots.picker.get();
            if (mode !== 'extra-set' && mode !== 'extra-single') { void roots.selectFromPicker(folder, fileName); return; }
            roots.closePicker();
            void loadPickedSounds(model, mode, slot, folder, fileName);
          }} />
      )}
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
      <MigrationOverlay store={migration} />
      {hasStoragePermission === false && (
        <StoragePermissionModal translations={t} onRequest={() => { void requestStoragePermission(); }} />
      )}
    </div>
  );
}

export default TabletApp;
