// The lyrics view with its song time and the shared editor, connected to the model's stores, as
// both layouts show it.
import type { ComponentProps, RefObject } from 'react';

import { useSelected, useStore } from '../core/store';
import { headerInfoLineOf } from '../library/searchFilter';
import { searchOrFilterInForce } from '../library/searchStore';
import { LyricsEditor } from '../lyrics/LyricsEditor';
import { readOnlyMessageFor } from '../lyrics/lyricsEditing';
import { LyricsPanel } from '../lyrics/LyricsPanel';
import type { Model } from './model';
import { ConnectedSongTime } from './PlaybackViews';

export function ConnectedLyricsPanel({ model, songViewRef, noLyricsLinkedKey }: {
  model: Model;
  songViewRef: RefObject<HTMLDivElement | null>;
  // The message table's key for a song without linked lyrics (the layout's own wording).
  noLyricsLinkedKey?: ComponentProps<typeof LyricsPanel>['noLyricsLinkedKey'];
}) {
  const { stores, dispatch } = model;
  const lib = useStore(stores.library);
  const ly = useStore(stores.lyrics);
  const overlay = useStore(stores.overlays);
  const fileInfos = useStore(stores.fileInfos);
  const { settings } = useStore(stores.settings);
  // Whether a search or a filter is in force decides the song time; typing alone renders nothing.
  useSelected(stores.search, searchOrFilterInForce);
  const v = model.view();
  const t = v.translations;
  const source = v.lyricsSourceItem;
  const songTime = lib.mode === 'infra' || v.isSearchOrFilterActive
    ? <ConnectedSongTime transport={stores.transport} countdown={settings.countdown} /> : null;
  return (
    <LyricsPanel translations={t} settings={settings} mode={lib.mode} lyricsSourceItem={source}
      lyricsToDisplay={ly.lyricsToDisplay} infraLyricsMap={lib.linkMap}
      headerInfoLine={source ? headerInfoLineOf(fileInfos[source.path], settings.keyboardKey) : null}
      songTime={songTime} songViewRef={songViewRef} noLyricsLinkedKey={noLyricsLinkedKey}
      prompterSpeed={ly.isPrompterSpeedIndicatorVisible ? settings.prompterSpeed : null}
      editor={ly.isEditingLyrics ? (
        <LyricsEditor initialContent={ly.editorInitialContent} translations={t} style={{ height: '100%' }}
          readOnly={ly.isEditorReadOnly} readOnlyMessage={readOnlyMessageFor(t, ly.editorReadOnlyReason)}
          covered={overlay.modal !== null}
          onSave={(_markup, plainText) => dispatch({ type: 'saveLyrics', plainText })}
          onCancel={() => dispatch({ type: 'cancelEditLyrics' })} />
      ) : undefined} />
  );
}
