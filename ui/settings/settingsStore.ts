// The settings in force, the interface language, and what the settings window is busy with.
import { createStore, type Store } from '../core/store';
import type { LanguageCode } from '../i18n/languages';
import { DEFAULT_SETTINGS, type Settings } from './settingsRecord';

export interface SettingsState {
  settings: Settings;
  lang: LanguageCode;
  // A save waits for the mirror update before the window closes; a second press must not save again.
  isSavingSettings: boolean;
  // The reset of all data runs (it ends with a reload, or says why nothing was reset).
  isResettingData: boolean;
}

export type SettingsStore = Store<SettingsState>;

export const createSettingsStore = (defaults: Readonly<Settings> = DEFAULT_SETTINGS): SettingsStore =>
  createStore<SettingsState>({ settings: { ...defaults }, lang: 'en', isSavingSettings: false, isResettingData: false });
