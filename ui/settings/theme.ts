// The settings as theme variables on the document root, which both style sheets read.
import type { Settings } from './settingsRecord';

const px = (n: number) => `${n}px`;

// Desktop: all twelve, in the order they are set. Sizes are the number's own text plus "px",
// whatever it is; colours and the chord weight go in untested.
export function themeVariables(settings: Readonly<Settings>, leftPanelVisible: boolean): [string, string][] {
  return [
    ['--left-panel-width', leftPanelVisible ? px(settings.leftPanelWidth) : '0px'],
    ['--list-font-size', px(settings.listFontSize)],
    ['--list-text-color', settings.listTextColor],
    ['--list-row-height', px(settings.listRowHeight)],
    ['--lyrics-icon-color', settings.lyricsIconColor],
    ['--infra-icon-color', settings.infraIconColor],
    ['--lyrics-font-size', px(settings.lyricsFontSize)],
    ['--highlight-color', settings.highlightColor],
    ['--highlight-text-color', settings.highlightTextColor],
    ['--lyrics-text-color', settings.lyricsTextColor],
    ['--chord-color', settings.chordColor],
    ['--chord-font-weight', settings.chordFontWeight],
  ];
}

// An empty value removes the variable, so the sheet's root default (or a rule's fallback) applies again.
export function applyThemeVariables(
  settings: Readonly<Settings>,
  leftPanelVisible: boolean,
  root: HTMLElement = document.documentElement,
): void {
  for (const [name, value] of themeVariables(settings, leftPanelVisible)) root.style.setProperty(name, value);
}
