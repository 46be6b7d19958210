// The touch layout's equaliser panel: the shared panel with the transposed level on the
// 20·log10 scale, its own number field between − and + buttons, and the saved message.
import { text, type MessageTable } from '../i18n/translations';
import type { Command } from '../model/commands';
import type { LayoutPolicy } from '../model/policy';
import type { LibraryNode } from '../core/libraryTypes';
import { LEVEL_MAX_DB, LEVEL_MIN_DB } from '../playback/eqLevels';
import { EqPanel, type LevelField } from '../playback/EqPanel';
import type { EqSettings } from '../playback/playbackRules';

export function TouchLevelField({ field }: { field: LevelField }) {
  return (
    <div className="number-input-container">
      <button type="button" className="number-input-btn" onClick={() => field.onStep(-1)}>-</button>
      <input type="number" className="eq-panel-input" min={LEVEL_MIN_DB} max={LEVEL_MAX_DB} step={1} value={field.text}
        onChange={(e) => field.onType(e.target.value)} onBlur={field.onBlur} />
      <button type="button" className="number-input-btn" onClick={() => field.onStep(1)}>+</button>
    </div>
  );
}

export function TabletEqualizer(p: {
  nowPlayingItem: LibraryNode; translations: MessageTable; policy: Readonly<LayoutPolicy>; eqSettings: EqSettings;
  playbackRate: number; dispatch: (command: Command) => void;
}) {
  const { dispatch } = p;
  return (
    <EqPanel className="tablet-eq-panel" nowPlayingItem={p.nowPlayingItem} translations={p.translations} eqSettings={p.eqSettings}
      levelScale={p.policy.transposedLevelScale} renderLevelField={(field) => <TouchLevelField field={field} />}
      savedMessage={text(p.translations, 'eq_save_success')}
      onEqChange={(key, value) => dispatch({ type: 'setEq', key, value })} onSave={() => dispatch({ type: 'saveEq' })}
      playbackRate={p.playbackRate} onPlaybackRateChange={(rate) => dispatch({ type: 'setPlaybackRate', rate })} />
  );
}
