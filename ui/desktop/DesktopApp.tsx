// The desktop layout: it makes the subsystem stores and the model once, starts the start-up
// steps and the reactions, and composes the panels. Components render a store's state and
// send commands; the model's dispatcher runs them.
import './desktop.css';

import { useEffect, useMemo, useRef } from 'react';

import { useSelected, useStore } from '../core/store';
import { runReactions } from '../core/reactions';
import { textDirection } from '../i18n/languages';
import { patchTranslations, text } from '../i18n/translations';
import { DirectoryTree } from '../library/DirectoryTree';
import { createLibraryStore } from '../library/libraryStore';
import { BackupSection } from '../library/backup/BackupSection';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { createFileInfoStore, saveFileInfo } from '../library/persistence/fileInfos';
import { headerInfoLineOf, uniqueOptionsOf } from '../library/searchFilter';
import { createSearchStore } from '../library/searchStore';
import { LyricsEditor } from '../lyrics/LyricsEditor';
import { readOnlyMessageFor } from '../lyrics/lyricsEditing';
import { LyricsPanel } from '../lyrics/LyricsPanel';
import { LyricsToolsSection } from '../lyrics/LyricsToolsSection';
import { createLyricsStore } from '../lyrics/lyricsStore';
import { usePrompterScroll } from '../lyrics/prompter';
import { formatSpeed } from '../playback/playbackRules';
import { analyzeBpm, formatBpm } from '../playback/tempoDetection';
import { useTransport } from '../playback/useTransport';
import { closeWindow, minimizeWindow } from '../platform/host';
import { createSettingsStore } from '../settings/settingsStore';
import { DesktopHeader } from './DesktopHeader';
import { DesktopPlayerBar, DesktopSongTime } from './DesktopPlayback';
import { createDesktopModel, type DesktopDom } from './desktopModel';
import { createOverlayStore } from './overlays';
import { desktopReactions } from './reactions';
import { runStartup, STARTUP_STEPS } from './startup';

patchTranslations();

const report = (what: string) => (e: unknown) => console.error(what, e);

export function DesktopApp() {
  const mainPanelRef = useRef<HTMLElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const songViewRef = useRef<HTMLDivElement>(null);
  const searchInputRef = useRef<HTMLInputElement>(null);

  const stores = useMemo(() => ({
    library: createLibraryStore(), search: createSearchStore(), lyrics: createLyricsStore(), settings: createSettingsStore(),
    overlays: createOverlayStore(), fileInfos: createFileInfoStore(),
  }), []);
  const modelRef = useRef<ReturnType<typeof createDesktopModel> | null>(null);
  const { transport, deck1Ref, deck2Ref } = useTransport({
    fileInfo: (path) => stores.fileInfos.get()[path],
    onPause: () => stores.lyrics.set({ lockedLyricsItem: null }),
    onLoaded: (item) => modelRef.current?.measureTempo(item, analyzeBpm, formatBpm),
  });
  const dom = useMemo<DesktopDom>(() => ({
    scrollContainer: () => scrollContainerRef.current, searchInput: () => searchInputRef.current,
    mainPanel: () => mainPanelRef.current, songView: () => songViewRef.current,
  }), []);
  const model = useMemo(() => createDesktopModel({ ...stores, transport }, dom), [stores, transport, dom]);
  modelRef.current = model;

  useEffect(() => {  // the start-up steps in their order, then the reactions to state
    const stopStartup = runStartup(STARTUP_STEPS, { model, dom });
    const { library, search, lyrics, settings, overlays, fileInfos } = stores;
    const stopReactions = runReactions(desktopReactions(model, dom), [library, search, lyrics, settings, overlays, fileInfos, transport]);
    return () => { stopReactions(); stopStartup(); model.dispose(); };
  }, [model, dom, stores, transport]);

  const lib = useStore(stores.library);
  const se = useStore(stores.search);
  const ly = useStore(stores.lyrics);
  const { settings, lang } = useStore(stores.settings);
  const overlay = useStore(stores.overlays);
  const fileInfos = useStore(stores.fileInfos);
  // Only what the layout itself shows; the time is read by the parts that show it.
  const nowPlayingItem = useSelected(transport, (s) => s.nowPlayingItem);
  const isPlaying = useSelected(transport, (s) => s.isPlaying);
  const playbackRate = useSelected(transport, (s) => s.playbackRate);
  const v = model.view();
  const t = v.translations;
  const { dispatch } = model;
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);

  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: ly.isPrompterScrolling, lyrics: ly.lyricsToDisplay,
    onFinished: model.finishPrompter });

  const source = v.lyricsSourceItem;
  const songTime = lib.mode === 'infra' || v.isSearchOrFilterActive
    ? <DesktopSongTime transport={transport} countdown={settings.countdown} /> : null;
  const direction = textDirection(lang);
  return (
    <div className={`dj-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="desktop">
      <audio ref={deck1Ref} hidden preload="auto" />
      <audio ref={deck2Ref} hidden preload="auto" />
      <DesktopHeader
        translations={t} settings={settings} mode={lib.mode} focusedPanel={lib.focusedPanel}
        isSearchOrFilterActive={v.isSearchOrFilterActive} onModeChange={(mode) => dispatch({ type: 'changeMode', mode })}
        lang={lang} setLang={(code) => stores.settings.set({ lang: code })}
        isLanguageMenuOpen={overlay.isLanguageMenuOpen}
        setLanguageMenuOpen={model.setLanguageMenuOpen}
        isSearchPanelOpen={se.isSearchPanelOpen} searchInput={se.searchInput} searchInputRef={searchInputRef}
        onSearchInputChange={(value) => stores.search.set({ searchInput: value })}
        onToggleSearchPanel={() => dispatch({ type: 'toggleSearch' })}
        onToggleFilterPanel={() => dispatch({ type: 'toggleFilter' })}
        onHelp={() => dispatch({ type: 'openModal', modal: 'help' })}
        onSettings={() => dispatch({ type: 'openModal', modal: 'settings' })}
        onMinimize={() => { minimizeWindow().catch(report('minimize failed:')); }}
        onClose={() => { closeWindow().catch(report('close failed:')); }}
      />
      <div className="main-content">
        <aside className="left-panel" style={v.isLeftPanelVisible ? undefined : { width: 0, overflow: 'hidden', borderRight: 'none' }}>
          <div className="left-panel-header">
            <label className="auto-play-control" htmlFor="autoplay-checkbox">
              {text(t, 'auto_play')}
              <input id="autoplay-checkbox" type="checkbox" checked={false} disabled={lib.mode !== 'infra'} onChange={() => {}} />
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
                directories={v.display.items} onItemSelect={model.selectItem} selectedItem={lib.selectedItem} mode={lib.mode}
                openFolders={lib.openFolders} toggleFolder={(path) => dispatch({ type: 'toggleFolder', path })}
                isFlatList={v.display.isFlatList} listTitle={v.display.listTitle} translations={t} infraLyricsMap={lib.linkMap}
                isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} autoPlay={false}
                listRowHeight={settings.listRowHeight} listFontSize={settings.listFontSize} listIconSize={settings.listIconSize}
              />
            )}
          </div>
        </aside>
        <div className="content-area-wrapper">
          <div className="top-content-area">
            <main className="main-panel" ref={mainPanelRef} tabIndex={-1}>
              <div className="main-panel-top-section">
                <div className="song-view-container">
                  <LyricsPanel translations={t} settings={settings} mode={lib.mode}
                    lyricsSourceItem={source} lyricsToDisplay={ly.lyricsToDisplay} infraLyricsMap={lib.linkMap}
                    headerInfoLine={source ? headerInfoLineOf(fileInfos[source.path], settings.keyboardKey) : null}
                    songTime={songTime} songViewRef={songViewRef}
                    prompterSpeed={ly.isPrompterSpeedIndicatorVisible ? settings.prompterSpeed : null}
                    editor={ly.isEditingLyrics ? (
                      <LyricsEditor initialContent={ly.editorInitialContent} translations={t} style={{ height: '100%' }}
                        readOnly={ly.isEditorReadOnly} readOnlyMessage={readOnlyMessageFor(t, ly.editorReadOnlyReason)}
                        onSave={(_markup, plainText) => dispatch({ type: 'saveLyrics', plainText })}
                        onCancel={() => dispatch({ type: 'cancelEditLyrics' })} />
                    ) : undefined} />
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
              {overlay.panel === 'info' && lib.selectedItem?.type === 'file' && (
                <FileInfoPanel selectedItem={lib.selectedItem} fileInfos={fileInfos}
                  onSave={(path, info) => { void saveFileInfo(stores.fileInfos, path, info); }}
                  onClose={() => dispatch({ type: 'closePanel' })} translations={t} uniqueOptions={uniqueOptions} mode={lib.mode} />
              )}
              {overlay.panel === 'filter' && (
                <FilterPanel onFilter={model.applyFilter} onClose={() => dispatch({ type: 'endFilter' })}
                  translations={t} uniqueOptions={uniqueOptions} />
              )}
            </div>
          </div>
          <div className="main-panel-player-wrapper">
            {(lib.mode === 'infra' || (v.isSearchOrFilterActive && nowPlayingItem)) && (
              <DesktopPlayerBar transport={transport} translations={t} selectedItem={lib.selectedItem}
                fileInfos={fileInfos} dispatch={dispatch} />
            )}
          </div>
        </div>
      </div>
      {overlay.modal === 'settings' && (
        // Stands in for the settings window until it is built: the auto-link section, the
        // library-wide lyrics tools and the backup section.
        <div className="temporary-settings" role="dialog" style={{ position: 'fixed', inset: 0, zIndex: 1000,
          background: 'rgba(0,0,0,0.6)', display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
          <div style={{ background: 'var(--bg-panel)', color: 'var(--text-primary)', padding: 24, width: 560, maxHeight: '90vh',
            overflowY: 'auto', border: '1px solid #2a2d40' }}>
            <div style={{ display: 'flex', justifyContent: 'space-between', marginBottom: 12 }}>
              <strong>{text(t, 'song_lyrics_matching')}</strong>
              <button type="button" className="temporary-settings-close" onClick={() => dispatch({ type: 'closeModal' })}>×</button>
            </div>
            <AutoLinkSection translations={t} infraLyricsMap={lib.linkMap}
              setInfraLyricsMap={(map) => stores.library.set({ linkMap: map })}
              getInfraLyricsMap={() => stores.library.get().linkMap} infraIconColor={settings.infraIconColor} />
            <div className="temporary-settings-lyrics-tools" style={{ marginTop: 16 }}>
              <LyricsToolsSection translations={t} />
            </div>
            <div className="temporary-settings-backup" style={{ marginTop: 16 }}>
              <strong>{text(t, 'backup_restore', 'Yedekleme')}</strong>
              <BackupSection translations={t} />
            </div>
          </div>
        </div>
      )}
    </div>
  );
}

export default DesktopApp;
