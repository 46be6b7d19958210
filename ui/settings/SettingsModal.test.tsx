import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { layoutTranslationSupplement, translationsFor } from '../i18n/translations';
import { DEFAULT_SETTINGS, TABLET_DEFAULT_SETTINGS, type Settings } from './settingsRecord';
import { SettingsModal, type SettingsModalProps } from './SettingsModal';

afterEach(cleanup);

const en = { ...translationsFor('en', 'desktop'), ...layoutTranslationSupplement.en };

function open(props: Partial<SettingsModalProps> = {}) {
  const calls = { onSave: vi.fn(), onApplyDefaults: vi.fn(), onResetData: vi.fn(), onClose: vi.fn(), onBackup: vi.fn() };
  const view = render(
    <SettingsModal settings={DEFAULT_SETTINGS} translations={en} defaults={DEFAULT_SETTINGS} {...calls} {...props} />,
  );
  return { ...calls, view };
}

const backdrop = () => document.querySelector('.settings-window') as HTMLElement;
const section = () => document.querySelector('.settings-section:not([hidden])') as HTMLElement;
const heading = () => document.querySelector('.settings-content-header')!.textContent;
const go = (label: RegExp | string) => fireEvent.click(within(document.querySelector('.help-book-sidebar')!).getByText(label));
const field = (name: string, type?: string) =>
  section().querySelector(`input[name="${name}"]${type ? `[type="${type}"]` : ''}`) as HTMLInputElement;
const rowTexts = () => [...section().querySelectorAll('.settings-label')].map((l) => l.textContent);
const saved = (onSave: ReturnType<typeof vi.fn>) => onSave.mock.calls[0][0] as Settings;

describe('sections, controls and texts', () => {
  it('lists the six sections and opens on General', () => {
    open();
    expect([...document.querySelectorAll('.help-sidebar-item')].map((b) => b.textContent)).toEqual([
      'General', 'List Menu (Left Panel)', 'Lyrics (Right Panel)', 'Prompter (Page Scrolling)', 'Song Lyrics Matching', 'Backup',
    ]);
    expect(heading()).toBe('General');
    expect(document.querySelector('.settings-window-title')!.textContent).toBe('SETTINGS');
    expect(screen.getByText('DEFAULT')).toBeTruthy();
    expect(screen.getByText('SAVE')).toBeTruthy();
  });

  it.each([
    ['General', ['What key is your keyboard set to?', 'Playback Countdown', 'Auto Play Fade-Out / Fade-In', 'Manual Crossfade']],
    ['List Menu (Left Panel)', ['View Mode', 'Left Panel Width', 'Font Size', 'List Row Height', 'Icon Size', 'Text Color',
      'Line Highlight Color', 'Lyrics Icon Color', 'Songs Icon Color']],
    ['Lyrics (Right Panel)', ['Font Size', 'Text Color', 'Chord Color', 'Chord Font Weight', 'Clean Top and Bottom Whitespace',
      'Make All Lyrics Uppercase', 'Make All Lyrics Normal']],
    ['Prompter (Page Scrolling)', ['Page Scrolling', 'Page Scrolling Speed']],
  ])('%s has its rows in order', (name, labels) => {
    open();
    go(name);
    expect(rowTexts()).toEqual(labels);
  });

  it('shows the general texts, the drop-down choices and the prompter tip', () => {
    open();
    expect(screen.getByText('RESET DATA')).toBeTruthy();
    expect(screen.getByText(en.reset_data_desc)).toBeTruthy();
    expect(section().querySelector('.custom-select-trigger')!.textContent).toContain('All Keys');
    go('List Menu (Left Panel)');
    expect(section().querySelector('.custom-select-trigger')!.textContent).toContain('Smart');
    go('Lyrics (Right Panel)');
    expect(section().querySelector('.custom-select-trigger')!.textContent).toContain('Bold');
    expect(screen.getByText('CLEAN')).toBeTruthy();
    go('Prompter (Page Scrolling)');
    expect(screen.getByText(en.prompter_desc)).toBeTruthy();
    expect(screen.getByText(en.prompter_tip)).toBeTruthy();
  });

  it('mounts the slots it is given, with the copy for those that ask for it', () => {
    open({
      autoLinkSection: (draft) => <p data-testid="autolink">{draft.infraIconColor}</p>,
      lyricsTools: <p data-testid="tools">tools</p>, backupTools: <p data-testid="backup">backup</p>,
    });
    go('List Menu (Left Panel)');
    fireEvent.change(section().querySelector('.settings-hex-input[name="infraIconColor"]')!, { target: { value: '#123456' } });
    go('Song Lyrics Matching');
    expect(screen.getByTestId('autolink').textContent).toBe('#123456');
    go('Lyrics (Right Panel)');
    expect(screen.getByTestId('tools')).toBeTruthy();
    expect(screen.queryByText('CLEAN')).toBeNull();
    go('Backup');
    expect(screen.getByTestId('backup')).toBeTruthy();
  });

  it('keeps a tool\'s state while another section is shown (a running MATCH stays disabled)', () => {
    function Tool() {
      const [running, setRunning] = useState(false);
      return <button type="button" disabled={running} onClick={() => setRunning(true)}>MATCH</button>;
    }
    open({ autoLinkSection: <Tool /> });
    go('Song Lyrics Matching');
    fireEvent.click(screen.getByText('MATCH'));
    go('General');
    go('Song Lyrics Matching');
    expect((screen.getByText('MATCH') as HTMLButtonElement).disabled).toBe(true);
  });

  it('shows the backup texts with idle buttons while no backup tool is mounted', () => {
    open();
    go('Backup');
    expect((screen.getByText('BACKUP') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(en.restore_description)).toBeTruthy();
  });
});

describe('editing and saving', () => {
  it('every kind of control writes the copy, and the save hands over the whole copy', () => {
    const { onSave, onClose } = open({ settings: { ...DEFAULT_SETTINGS, foreign: 1 } as Settings });
    fireEvent.click(field('manualCrossfade'));
    fireEvent.click(section().querySelector('.custom-select-trigger')!);
    fireEvent.click(screen.getByRole('option', { name: 'RE' }));
    go('List Menu (Left Panel)');
    fireEvent.change(field('listRowHeight'), { target: { value: '44' } });
    fireEvent.click(within(field('leftPanelWidth').parentElement!).getByText('+'));
    fireEvent.change(field('highlightColor', 'color'), { target: { value: '#112233' } });
    fireEvent.change(field('listTextColor', 'text'), { target: { value: 'plain text' } });
    go('Prompter (Page Scrolling)');
    fireEvent.change(field('prompterSpeed'), { target: { value: '25' } });
    fireEvent.click(screen.getByText('SAVE'));
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(saved(onSave)).toEqual({
      ...DEFAULT_SETTINGS, foreign: 1, manualCrossfade: true, keyboardKey: 'RE', listRowHeight: 44, leftPanelWidth: 326,
      highlightColor: '#112233', listTextColor: 'plain text', prompterSpeed: 25,
    });
    expect(onClose).not.toHaveBeenCalled();
  });

  it('previews the highlight and songs icon colours from the copy', () => {
    open();
    go('List Menu (Left Panel)');
    fireEvent.change(field('highlightColor', 'text'), { target: { value: '#00aa00' } });
    const win = document.querySelector('.help-book-window') as HTMLElement;
    expect(win.style.getPropertyValue('--settings-preview-highlight')).toBe('#00aa00');
    expect(win.style.getPropertyValue('--settings-preview-infra')).toBe(DEFAULT_SETTINGS.infraIconColor);
  });

  it('a number field emptied or given text that is no number saves 0', () => {
    const { onSave } = open();
    go('List Menu (Left Panel)');
    fireEvent.change(field('listFontSize'), { target: { value: '' } });
    fireEvent.click(screen.getByText('SAVE'));
    expect(saved(onSave).listFontSize).toBe(0);
  });

  it('the prompter speed buttons stop at 1 and 10', () => {
    const { onSave } = open({ settings: { ...DEFAULT_SETTINGS, prompterSpeed: 1 } });
    go('Prompter (Page Scrolling)');
    const minus = within(field('prompterSpeed').parentElement!).getByText('-') as HTMLButtonElement;
    expect(minus.disabled).toBe(true);
    fireEvent.click(within(field('prompterSpeed').parentElement!).getByText('+'));
    fireEvent.click(screen.getByText('SAVE'));
    expect(saved(onSave).prompterSpeed).toBe(1.5);
  });

  it('apply-defaults commits, shows the defaults and keeps the window on its section', () => {
    const { onApplyDefaults, onClose } = open({ settings: { ...DEFAULT_SETTINGS, listFontSize: 30 }, defaults: TABLET_DEFAULT_SETTINGS });
    go('List Menu (Left Panel)');
    fireEvent.click(screen.getByText('DEFAULT'));
    expect(onApplyDefaults).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();
    expect(heading()).toBe('List Menu (Left Panel)');
    expect(field('listFontSize').value).toBe('16');
    expect(field('leftPanelWidth').value).toBe('375');
  });

  it('a save in progress is not started twice', () => {
    const { onSave } = open({ isSaving: true });
    fireEvent.click(screen.getByText('SAVE'));
    expect(onSave).not.toHaveBeenCalled();
  });

  it('a stored record of the wrong shape opens with the defaults for the bad fields', () => {
    const bad = { ...DEFAULT_SETTINGS, listFontSize: 'huge', prompterEnabled: 1, highlightColor: null, keyboardKey: 7 } as unknown as Settings;
    const { onSave } = open({ settings: bad });
    go('List Menu (Left Panel)');
    expect(field('listFontSize').value).toBe('16');
    expect(field('highlightColor', 'text').value).toBe('#a3009e');
    fireEvent.click(screen.getByText('SAVE'));
    expect(saved(onSave)).toEqual(DEFAULT_SETTINGS);
  });
});

describe('keys and closing', () => {
  const key = (k: string, target: Element = document.body) => fireEvent.keyDown(target, { key: k });

  it('ArrowDown and ArrowUp move through the sections with wrap-around; Escape closes', () => {
    const { onClose } = open();
    key('ArrowUp');
    expect(heading()).toBe('Backup');
    key('ArrowDown');
    expect(heading()).toBe('General');
    key('Escape');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('ArrowUp in the prompter speed field changes the section, not the number', () => {
    const { onSave } = open();
    go('Prompter (Page Scrolling)');
    const notPrevented = key('ArrowUp', field('prompterSpeed'));
    expect(notPrevented).toBe(false);
    expect(heading()).toBe('Lyrics (Right Panel)');
    fireEvent.click(screen.getByText('SAVE'));
    expect(saved(onSave).prompterSpeed).toBe(1.5);
  });

  it('leaves the arrows to an open drop-down', () => {
    open();
    fireEvent.click(section().querySelector('.custom-select-trigger')!);
    key('ArrowDown', section().querySelector('.custom-select-container')!);
    expect(heading()).toBe('General');
  });

  it('the × button closes without saving', () => {
    const { onClose, onSave } = open();
    fireEvent.click(screen.getByText('×'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });

  it.each([
    ['press and release on the backdrop', () => backdrop(), () => backdrop(), 1],
    ['a text selection from a field ending on the backdrop', () => field('countdown'), () => backdrop(), 0],
    ['a click inside the window', () => field('countdown'), () => field('countdown'), 0],
  ])('%s', (_what, pressOn, clickOn, closes) => {
    const { onClose } = open();
    fireEvent.mouseDown(pressOn());
    // A press and a release on different elements click their common ancestor.
    fireEvent.click(clickOn());
    expect(onClose).toHaveBeenCalledTimes(closes);
  });
});

describe('the reset overlay', () => {
  const overlay = () => document.querySelector('.settings-reset-overlay');

  it('opens from RESET DATA; its backup button keeps it open, cancel returns to the copy', () => {
    const { onBackup, onResetData, onSave } = open();
    fireEvent.click(field('countdown'));
    fireEvent.click(screen.getByText('RESET DATA'));
    expect(overlay()!.textContent).toContain(en.reset_backup_warn);
    expect(overlay()!.textContent).toContain(en.reset_confirm_desc);
    fireEvent.click(within(overlay() as HTMLElement).getByText('BACKUP'));
    expect(onBackup).toHaveBeenCalledTimes(1);
    expect(overlay()).not.toBeNull();
    fireEvent.click(screen.getByText('CANCEL'));
    expect(overlay()).toBeNull();
    expect(onResetData).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('SAVE'));
    expect(saved(onSave).countdown).toBe(false);
  });

  it('YES starts the reset; a press on the dark area around the box closes nothing', () => {
    const { onResetData, onClose } = open();
    fireEvent.click(screen.getByText('RESET DATA'));
    fireEvent.mouseDown(overlay()!);
    fireEvent.click(overlay()!);
    expect(onClose).not.toHaveBeenCalled();
    expect(overlay()).not.toBeNull();
    fireEvent.click(screen.getByText('YES'));
    expect(onResetData).toHaveBeenCalledTimes(1);
  });

  it('disables its buttons while the reset runs', () => {
    open({ isResetting: true });
    fireEvent.click(screen.getByText('RESET DATA'));
    expect((screen.getByText('YES') as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByText('CANCEL') as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('the touch layout', () => {
  it('takes its own colour control and variant', () => {
    open({
      variant: 'tablet',
      renderColourControl: ({ field: f, value, onChange }) => (
        <button type="button" className="settings-color-input" data-field={f} onClick={() => onChange('#abcdef')}>{value}</button>
      ),
    });
    expect(backdrop().classList.contains('settings-window--tablet')).toBe(true);
    go('Lyrics (Right Panel)');
    fireEvent.click(section().querySelector('[data-field="chordColor"]')!);
    expect(field('chordColor', 'text').value).toBe('#abcdef');
    expect(section().querySelector('input[type="color"]')).toBeNull();
  });
});
