// The nine languages whose translations are still to come. Until then their tables carry the
// English texts, with the key gaps and wordings each language's tables already have, and the
// few texts that are fixed for a language.
import { PER_LAYOUT_KEYS, TABLET_PICKER_KEYS } from '../keys';
import type { LanguageCode } from '../languages';
import type { LanguageMessages, MessageTable } from '../types';
import { en } from './en';

export type UntranslatedLanguage = Exclude<LanguageCode, 'tr' | 'en'>;

export const UNTRANSLATED_LANGUAGES: ReadonlySet<LanguageCode> = new Set<UntranslatedLanguage>([
  'zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt', 'ar',
]);

// Only Arabic, besides Turkish and English, holds the auto-link busy text.
const WITHOUT_AUTO_LINK_PROCESSING: ReadonlySet<UntranslatedLanguage> = new Set<UntranslatedLanguage>([
  'zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt',
]);

// These tablets show the desktop wording and lack the picker keys.
const DESKTOP_WORDED_TABLET: ReadonlySet<UntranslatedLanguage> = new Set<UntranslatedLanguage>(['zh', 'ru', 'hi', 'ar']);

const GERMAN_DESKTOP_GAPS = ['select_lyrics_for', 'no_lyrics_linked_warning'];

// The shortcut letter that the desktop wording of the link note carries.
const LINK_NOTE_SUFFIX = " 'T'";

interface FixedTexts {
  desktop?: MessageTable;
  tablet?: MessageTable;
  supplement?: MessageTable;
}

// Texts already settled for these languages.
const FIXED: Partial<Record<UntranslatedLanguage, FixedTexts>> = {
  zh: {
    desktop: { lyrics_mode: '1.歌词', infra_mode: '2.歌曲' },
    tablet: { no_lyrics_linked: "未关联歌词 'T'" },
  },
  hi: { supplement: { lyrics_uppercase_label: 'सभी बोल बड़े अक्षरों में करें' } },
  de: {
    supplement: {
      lyrics_uppercase_desc:
        'Konvertiert alle Songtexte in Ihrer Bibliothek dauerhaft in GROSSBUCHSTABEN. Akkordzeilen und Akkorde in Klammern ([Am] etc.) bleiben erhalten.',
    },
  },
  fr: {
    supplement: {
      lyrics_casing_confirm_upper:
        'Tous les fichiers de paroles de votre bibliothèque seront convertis en MAJUSCULES. Cette action est permanente et ne peut être annulée. Voulez-vous continuer ?',
    },
  },
  nl: { supplement: { lyrics_casing_error: 'Er is een fout opgetreden tijdens het conversieproces.' } },
  pt: {
    supplement: {
      prompter_desc:
        'Permite que as letras rolem automaticamente. Pressione A para iniciar/parar, Alt+A para voltar ao topo.',
    },
  },
};

function without(table: Readonly<MessageTable>, keys: Iterable<string>): MessageTable {
  const copy: MessageTable = { ...table };
  for (const key of keys) delete copy[key];
  return copy;
}

export function untranslatedMessages(lang: UntranslatedLanguage): LanguageMessages {
  const fixed = FIXED[lang] ?? {};

  const base = WITHOUT_AUTO_LINK_PROCESSING.has(lang) ? without(en.base, ['auto_link_processing']) : { ...en.base };

  const desktop: MessageTable = { ...en.desktop, ...fixed.desktop };
  if (lang === 'de') for (const key of GERMAN_DESKTOP_GAPS) delete desktop[key];

  let tablet: MessageTable = { ...en.tablet };
  if (DESKTOP_WORDED_TABLET.has(lang)) {
    tablet = without(tablet, TABLET_PICKER_KEYS);
    for (const key of PER_LAYOUT_KEYS) tablet[key] = desktop[key];
    tablet.no_lyrics_linked = en.tablet.no_lyrics_linked + LINK_NOTE_SUFFIX;
  }
  Object.assign(tablet, fixed.tablet);

  const supplement: MessageTable = { ...en.supplement, ...fixed.supplement };

  return { base, desktop, tablet, supplement };
}
