// "{count} Songs", with the table's singular form for one song.
import { formatCount, text, type MessageTable } from '../i18n/translations';

export function songCountText(t: Readonly<MessageTable>, count: number): string {
  return formatCount(text(t, count === 1 ? 'song_count_one' : 'song_count'), count);
}
