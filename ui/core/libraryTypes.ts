// Records shared by the library, lyrics, playback and extra-sound code.

// The two libraries: lyrics files and songs ("infra").
export type LibraryMode = 'lyrics' | 'infra';

// The local-storage keys of the two library roots.
export const ROOT_STORAGE_KEYS = Object.freeze({ lyrics: 'lyricsPath', infra: 'infraPath' } as const);

// One entry of a library tree. Paths are absolute with "/" separators.
export interface LibraryNode {
  name: string;
  type: 'folder' | 'file';
  path: string;
  children?: LibraryNode[];
  // Desktop only: the lyrics text read together with the tree.
  content?: string;
}

export interface ExtraSoundSlot {
  name: string | null;
  path: string | null;
  volume: number;
  loop: boolean;
  originalBpm?: number;
  targetBpm?: number;
  bpmSync?: boolean;
  gain?: number;
  transpose?: number;
  transposeVolumeGain?: number;
}

// Five slots; element i is box and key Numpad(i + 5).
export type ExtraSoundSet = ExtraSoundSlot[];

// Kept per lyrics file, song or extra-sound file. A field never set is absent,
// and readers apply its default.
export interface FileInfo {
  ton?: string;
  ritim?: string;
  tempo?: string;
  grup?: string;
  // Measured tempo, three decimals.
  bpm?: string;
  volumeGain?: number;
  originalDb?: number;
  adjustedDb?: number;
  bass?: number;
  mid?: number;
  treble?: number;
  transposeVolumeGain?: number;
  playbackRate?: number;
  extraSounds?: ExtraSoundSet;
}
