// File kinds, key names and the transposed-song level shared by every panel.

export const LYRICS_EXTENSIONS: readonly string[] = Object.freeze(['.txt']);

// Tested in this order by the library reader; the "Audio" dialog filter uses them without dots.
export const AUDIO_EXTENSIONS: readonly string[] = Object.freeze(['.mp3', '.wav', '.flac', '.m4a', '.aac', '.ogg']);

// A name's index is its number of semitones above DO.
export const SOLFEGE_NOTES: readonly string[] = Object.freeze([
  'DO', 'DO#', 'RE', 'RE#', 'MI', 'FA', 'FA#', 'SOL', 'SOL#', 'LA', 'LA#', 'SI',
]);

// Level of the granular player for a song without its own transposeVolumeGain.
export const DEFAULT_TRANSPOSE_GAIN = 1.15;

// Suffix tests on the whole path after a plain lower-casing: a.b.txt is lyrics, Song.MP3 is audio.
// They cannot tell folders from files; callers check the node type first.
export function isLyricsPath(path: string): boolean {
  const lower = path.toLowerCase();
  return LYRICS_EXTENSIONS.some((ext) => lower.endsWith(ext));
}

export function isAudioPath(path: string): boolean {
  const lower = path.toLowerCase();
  return AUDIO_EXTENSIONS.some((ext) => lower.endsWith(ext));
}
