import { describe, expect, it } from 'vitest';

import { patchTranslations, translationsFor } from '../i18n/translations';
import { songCountText } from './songCount';

patchTranslations();

describe('songCountText', () => {
  it.each([
    ['en', 1, '1 Song'], ['en', 2, '2 Songs'], ['en', 0, '0 Songs'], ['de', 1, '1 Song'], ['es', 1, '1 canción'],
    ['fr', 21, '21 chansons'], ['tr', 1, '1 Şarkı'],
  ] as const)('%s, %i: %j', (lang, count, shown) => {
    expect(songCountText(translationsFor(lang, 'desktop'), count)).toBe(shown);
  });
});
