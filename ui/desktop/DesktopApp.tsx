// The desktop layout: it makes the subsystem stores and the model once, starts the start-up
// steps and the reactions, and composes the panels. Components render a store's state and
// send commands; the model's dispatcher runs them.
import './desktop.css';

import { useCallback, useEffect, useMemo, useRef } from 'react';

import { useSelected, useStore, useStoreExcept } from '../core/store';
import { ExtraSoundsPanel } from '../extra-sounds/ExtraSoundsPanel';
import { SoundEditorModal } from '../extra-sounds/SoundEditorModal';
import { SLOT_COUNT } from '../extra-sounds/slotRules';
import { runReactions } from '../core/reactions';
import { HelpBook } from '../help/HelpBook';
import { textDirection } from '../i18n/languages';
import { patchTranslations, text } from '../i18n/translations';
import { DirectoryTree } from '../library/DirectoryTree';
import { BackupSection } from '../library/backup/BackupSection';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { uniqueOptionsOf } from '../library/searchFilter';
import { LyricsToolsSection } from '../lyrics/LyricsToolsSection';
import { usePrompterScroll } from '../lyrics/prompter';
import { createModel, type ModelDom } from '../model/model';
import { ConnectedLyricsPanel } from '../model/LyricsViews';
import { ConnectedAutoPlayHeader, ConnectedPlayerBar } from '../model/PlaybackViews';
import { modelReactions } from '../model/reactions';
import { runStartup, STARTUP_STEPS } from '../model/startup';
import { AutoPlayQueue } from '../playback/AutoPlayViews';
import { EqPanel } from '../playback/EqPanel';
import { VolumeAdjusterView } from '../playback/VolumeAdjusterView';
import { formatSpeed } from '../playback/playbackRules';
import { SettingsModal } from '../settings/SettingsModal';
import { DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { DesktopHeader } from './DesktopHeader';
import { decideKeyDown, decideKeyUp } from './keyboardMap';

patchTranslations();

const TYPED_SEARCH = ['searchInput'] as const;
const KEY_MAP = { down: decideKeyDown, up: decideKeyUp };

export function DesktopApp() {
  const mainPanelRef = useRef<HTMLElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const songViewRef = useRef<HTMLDivElement>(null);
  const searchInputRef = useRef<HTMLInputElement>(null);

  // The shared model with the desktop's policy; the layout hands it its elements.
  const model = useMemo(() => createModel(undefined, { dom: {
    scrollContainer: () => scrollContainerRef.current, searchInput: () => searchInputRef.current,
    mainPanel: () => mainPanelRef.current, songView: () => songViewRef.current,
  } satisfies ModelDom }), []);
  const { stores, dispatch, elements } = model;
  const { transport } = stores;
  const extraSounds = stores.extraSounds!;

  useEffect(() => {  // the start-up steps in their order, then the reactions to state
    const stopStartup = runStartup(STARTUP_STEPS, { model, dom: model.dom, keyMap: KEY_MAP });
    const { library, search, lyrics, settings, overlays, fileInfos, autoPlay, adjuster } = stores;
    const stopReactions = runReactions(modelReactions(model, model.dom),
      [library, search, lyrics, settings, overlays, fileInfos, transport, autoPlay, adjuster]);
    return () => { stopReactions(); stopStartup(); model.dispose(); model.stop(); };
  }, [model, stores, transport]);

  const lib = useStore(stores.library);
  // The typed text is the search box's own: a keystroke renders the box, not the layout.
  const se = useStoreExcept(stores.search, TYPED_SEARCH);
  const ly = useStore(stores.lyrics);
  const settingsState = useStore(stores.settings);
  const { settings, lang } = settingsState;
  const overlay = useStore(stores.overlays);
  const fileInfos = useStore(stores.fileInfos);
  // Only what the layout itself shows; the time is read by the parts that show it.
  const nowPlayingItem = useSelected(transport, (s) => s.nowPlayingItem);
  const isPlaying = useSelected(transport, (s) => s.isPlaying);
  const playbackRate = useSelected(transport, (s) => s.playbackRate);
  const eqSettings = useSelected(transport, (s) => s.eqSettings);
  const ap = useStore(stores.autoPlay);
  const apQueue = model.autoPlay.queue();
  const adj = useStore(stores.adjuster);
  const sounds = useStore(extraSounds.store);
  const v = model.view();
  const t = v.translations;
  const setLanguageMenuOpen = useCallback((open: boolean | 'toggle') => dispatch({ type: 'setLanguageMenuOpen', open }), [dispatch]);
  const finishPrompter = useCallback(() => dispatch({ type: 'finishPrompter' }), [dispatch]);
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);

  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: ly.isPrompterScrolling, lyrics: ly.lyricsToDisplay,
    onFinished: finishPrompter });

  const source = v.lyricsSourceItem;
  const direction = textDirection(lang);
  const listAutoPlay = lib.mode === 'infra' && ap.autoPlay && ap.autoPlayMode === 'list';
  const playerBar = (
    <ConnectedPlayerBar transport={transport} translations={t} selectedItem={adj.isOpen ? model.adjuster.shown().selectedItem : v.selectedItem}
      fileInfos={fileInfos} dispatch={dispatch} listAutoPlayRuns={listAutoPlay} transposeRange={model.policy.transposeRange} />
  );
  return (
    <div className={`dj-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="desktop">
      <audio ref={elements.deck1} hidden preload="auto" />
      <audio ref={elements.deck2} hidden preload="auto" />
      {Array.from({ length: SLOT_COUNT }, (_, i) => (
        <audio key={i} hidden preload="auto" data-extra-sound-slot={i} ref={elements.soundSlots[i]} />
      ))}
      <DesktopHeader
        translations={t} settings={settings} mode={lib.mode} focusedPanel={lib.focusedPanel}
        isSearchOrFilterActive={v.isSearchOrFilterActive} onModeChange={(mode) => dispatch({ type: 'changeMode', mode })}
        lang={lang} setLang={(code) => dispatch({ type: 'setLanguage', lang: code })}
        isLanguageMenuOpen={overlay.isLanguageMenuOpen}
        setLanguageMenuOpen={setLanguageMenuOpen}
        isSearchPanelOpen={se.isSearchPanelOpen} search={stores.search} searchInputRef={searchInputRef}
        onSearchType={(typed) => dispatch({ type: 'typeSearch', text: typed })}
        onToggleSearchPanel={() => dispatch({ type: 'toggleSearch' })}
        onToggleFilterPanel={() => dispatch({ type: 'toggleFilter' })}
        onHelp={() => dispatch({ type: 'openModal', modal: 'help' })}
        onSettings={() => dispatch({ type: 'openModal', modal: 'settings' })}
        onMinimize={() => dispatch({ type: 'minimizeWindow' })}
        onClose={() => dispatch({ type: 'closeWindow' })}
      />
      <div className="main-content">
        {!adj.isOpen && (<aside className="left-panel" style={v.isLeftPanelVisible ? undefined : { width: 0, overflow: 'hidden', borderRight: 'none' }}>
          <div className="left-panel-header">
            <label className="auto-play-control" htmlFor="autoplay-checkbox">
              {text(t, 'auto_play')}
              <input id="autoplay-checkbox" type="checkbox" checked={ap.autoPlay} disabled={lib.mode !== 'infra'}
                onChange={(e) => dispatch({ type: 'setAutoPlay', on: e.target.checked })} />
            </label>
            <button type="button" className="folder-select-btn" onClick={() => dispatch({ type: 'chooseLibraryRoot' })}>
              <i className="bi bi-folder-plus" />
            </button>
          </div>
          <div className="directory-tree-container" ref={scrollContainerRef}>
            {lib.isLoadingFolder ? (
              <div className="loading-indicator">{text(t, 'loading_folder')}</div>
            ) : (
              <DirectoryTree
                directories={v.display.items} onItemSelect={(item, options) => dispatch({ type: 'selectItem', item, options })} selectedItem={v.selectedItem} mode={lib.mode}
                openFolders={lib.openFolders} toggleFolder={(path) => dispatch({ type: 'toggleFolder', path })}
                isFlatList={v.display.isFlatList} listTitle={v.display.listTitle} translations={t} infraLyricsMap={lib.linkMap}
                isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} autoPlay={ap.autoPlay}
                listRowHeight={settings.listRowHeight} listFontSize={settings.listFontSize} listIconSize={settings.listIconSize}
              />
            )}
          </div>
        </aside>)}
        <div className="content-area-wrapper">
          <div className="top-content-area">
            <main className="main-panel" ref={mainPanelRef} tabIndex={-1}>
              <div className="main-panel-top-section">
                <div className="song-view-container">
                  {v.centreView === 'adjuster' ? (
                    <VolumeAdjusterView translations={t} state={model.adjuster.shown()} nowPlayingItem={nowPlayingItem} isPlaying={isPlaying}
                      playbackRate={playbackRate} run={(action) => dispatch({ type: 'volumeAdjuster', action })} player={playerBar} />
                  ) : v.centreView === 'listAutoPlay' ? (
                    <div className="autoplay-view">
                      <ConnectedAutoPlayHeader transport={transport} translations={t} queueInfo={apQueue.queueInfo}
                        countdown={settings.countdown} nowPlayingItem={nowPlayingItem} isPotbori={false} />
                      {apQueue.queue.length > 0 ? (
                        <AutoPlayQueue queue={apQueue.queue} selectedItem={nowPlayingItem} listIconSize={settings.listIconSize}
                          focusedQueueItemPath={apQueue.focusedQueueItemPath}
                          onItemSelect={(item) => dispatch({ type: 'selectItem', item, options: { keepFolderSelection: true } })}
                          onPlayPauseToggle={() => dispatch({ type: 'playPause' })} />
                      ) : <div className="no-song-selected">{text(t, 'no_song_selected')}</div>}
                    </div>
                  ) : (<>
                  {lib.mode === 'infra' && ap.autoPlay && source?.type === 'file' && (
                    <ConnectedAutoPlayHeader transport={transport} translations={t} queueInfo={apQueue.queueInfo}
                      countdown={settings.countdown} nowPlayingItem={nowPlayingItem} isPotbori />
                  )}
                  <ConnectedLyricsPanel model={model} songViewRef={songViewRef} />
                  </>)}
                  {overlay.isSpeedIndicatorVisible && (
                    <div className="playback-speed-indicator">
                      <i className="bi bi-speedometer2" style={{ color: '#00FF66' }} /> {text(t, 'playback_speed_label')}{' '}
                      <span className="speed-value">{formatSpeed(playbackRate)}</span>
                    </div>
                  )}
                </div>
              </div>
            </main>
            <div className="right-panel-container">
              {overlay.panel === 'info' && v.selectedItem?.type === 'file' && (
                <FileInfoPanel selectedItem={v.selectedItem} fileInfos={fileInfos}
                  onSave={(path, info) => dispatch({ type: 'saveFileInfo', path, info })}
                  onClose={() => dispatch({ type: 'closePanel' })} translations={t} uniqueOptions={uniqueOptions} mode={lib.mode} />
              )}
              {overlay.panel === 'eq' && nowPlayingItem && (
                <EqPanel nowPlayingItem={nowPlayingItem} translations={t} eqSettings={eqSettings}
                  onEqChange={(key, value) => dispatch({ type: 'setEq', key, value })} onSave={() => dispatch({ type: 'saveEq' })} playbackRate={playbackRate}
                  onPlaybackRateChange={(rate) => dispatch({ type: 'setPlaybackRate', rate })} />
              )}
              {overlay.panel === 'extraSounds' && (
                <ExtraSoundsPanel translations={t} sounds={sounds.sounds} playingExtraSounds={sounds.playing}
                  unreadable={sounds.unreadable} showGlobalSaveSuccess={sounds.showGlobalSaveSuccess}
                  isSongSpecific={!!source?.path && fileInfos[source.path]?.extraSounds !== undefined}
                  run={(action) => dispatch({ type: 'extraSounds', action })} />
              )}
              {overlay.panel === 'filter' && (
                <FilterPanel onFilter={(criteria) => dispatch({ type: 'applyFilter', criteria })} onClose={() => dispatch({ type: 'endFilter' })}
                  translations={t} uniqueOptions={uniqueOptions} />
              )}
            </div>
          </div>
          <div className="main-panel-player-wrapper">
            {!adj.isOpen && (lib.mode === 'infra' || (v.isSearchOrFilterActive && nowPlayingItem)) && playerBar}
          </div>
        </div>
      </div>
      {overlay.modal === 'help' && (
        <HelpBook onClose={() => dispatch({ type: 'closeModal' })} lang={lang} platform="desktop"
          highlightColor={settings.highlightColor} lyricsColor={settings.lyricsIconColor} infraColor={settings.infraIconColor} />
      )}
      {overlay.soundEditorSlot !== null && sounds.sounds[overlay.soundEditorSlot]?.path && (
        <SoundEditorModal key={overlay.soundEditorSlot} sound={sounds.sounds[overlay.soundEditorSlot]} translations={t}
          onClose={() => dispatch({ type: 'closeSoundEditor' })}
          onSave={(values) => dispatch({ type: 'extraSounds', action: { type: 'saveEditor', slot: overlay.soundEditorSlot!, values } })} />
      )}
      {overlay.modal === 'settings' && (
        <SettingsModal settings={settings} translations={t} defaults={DEFAULT_SETTINGS}
          isSaving={settingsState.isSavingSettings} isResetting={settingsState.isResettingData}
          onSave={(draft) => dispatch({ type: 'saveSettings', settings: draft })}
          onApplyDefaults={() => dispatch({ type: 'applyDefaultSettings' })}
          onResetData={() => dispatch({ type: 'resetAllData' })}
          onClose={() => dispatch({ type: 'closeModal' })}
          autoLinkSection={(draft) => (
            <AutoLinkSection translations={t} infraLyricsMap={lib.linkMap}
              setInfraLyricsMap={(map) => dispatch({ type: 'setLinkMap', map })}
              getInfraLyricsMap={() => stores.library.get().linkMap} infraIconColor={draft.infraIconColor} />
          )}
          lyricsTools={<LyricsToolsSection translations={t} />}
          backupTools={<BackupSection translations={t} />}
          onBackup={() => dispatch({ type: 'backup' })} />
      )}
    </div>
  );
}

export default DesktopApp;
