// The parts of the book that are the same in every language: chapter ids, their order
// and icons, and the header icons the tablet's screen-icons page lists.

export const DESKTOP_CHAPTERS = [
  { id: 'intro', icon: 'bi-info-circle' },
  { id: 'start', icon: 'bi-lightning-charge' },
  { id: 'lyrics-songs', icon: 'bi-file-music' },
  { id: 'shortcuts', icon: 'bi-keyboard' },
  { id: 'prompter', icon: 'bi-chevron-double-up' },
  { id: 'search', icon: 'bi-search' },
  { id: 'play-modes', icon: 'bi-play-circle' },
  { id: 'transpose', icon: 'bi-music-note' },
  { id: 'speed', icon: 'bi-speedometer2' },
  { id: 'eq', icon: 'bi-sliders2-vertical' },
  { id: 'sampler', icon: 'bi-grid-3x3-gap' },
  { id: 'extra-info', icon: 'bi-info-square' },
  { id: 'link', icon: 'bi-link-45deg' },
  { id: 'editor', icon: 'bi-file-earmark-font' },
  { id: 'chords', icon: 'bi-palette' },
  { id: 'gain', icon: 'bi-volume-up' },
  { id: 'backup', icon: 'bi-cloud-arrow-up' },
  { id: 'settings', icon: 'bi-gear' },
] as const;

export type DesktopChapterId = (typeof DESKTOP_CHAPTERS)[number]['id'];
export type SharedChapterId = Exclude<DesktopChapterId, 'shortcuts'>;

// The tablet book puts these two where the desktop has its keyboard chapter.
export const TABLET_ONLY_CHAPTERS = [
  { id: 'screen-icons', icon: 'bi-keyboard' },
  { id: 'external-keyboard', icon: 'bi-keyboard' },
] as const;

export type TabletOnlyChapterId = (typeof TABLET_ONLY_CHAPTERS)[number]['id'];

export type TabletChapterId = SharedChapterId | TabletOnlyChapterId;

export const TABLET_CHAPTERS: readonly { id: TabletChapterId; icon: string }[] = DESKTOP_CHAPTERS.flatMap(
  (c): { id: TabletChapterId; icon: string }[] => (c.id === 'shortcuts' ? [...TABLET_ONLY_CHAPTERS] : [{ id: c.id, icon: c.icon }]),
);

// The tablet header from left to right; the last line is the language badge, not an icon.
export const SCREEN_ICON_ORDER = [
  'bi-layout-sidebar', 'bi-crosshair', 'bi-chevron-double-up', 'bi-collection-play', 'bi-music-note-beamed',
  'bi-info-circle', 'bi-sliders2-vertical', 'bi-megaphone', 'bi-search', 'bi-funnel', 'bi-fonts', 'bi-pencil-square',
  'bi-gear', 'bi-question-circle', 'language',
] as const;

// The header icon that opens each function on the tablet.
export const TABLET_FUNCTION_ICONS = {
  eq: 'bi-sliders2-vertical',
  sampler: 'bi-music-note-beamed',
  link: 'bi-fonts',
  editor: 'bi-pencil-square',
  gain: 'bi-megaphone',
} as const;
