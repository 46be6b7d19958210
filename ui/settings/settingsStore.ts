// The settings in force and the interface language.
import { createStore, type Store } from '../core/store';
import type { LanguageCode } from '../i18n/languages';
import { DEFAULT_SETTINGS, type Settings } from './settingsRecord';

export interface SettingsState {
  settings: Settings;
  lang: LanguageCode;
}

export type SettingsStore = Store<SettingsState>;

export const createSettingsStore = (defaults: Readonly<Settings> = DEFAULT_SETTINGS): SettingsStore =>
  createStore<SettingsState>({ settings: { ...defaults }, lang: 'en' });
