// The settings window of the touch layout: the shared window in its touch variant, with a
// swatch in place of the native colour chooser and the touch colour picker above it. A pick
// goes into the window's working copy only; the record in force changes at the save.
import { useCallback, useState, type MouseEvent } from 'react';

import { SettingsModal, type ColourControlProps, type ColourField, type SettingsModalProps } from '../settings/SettingsModal';
import { ColorPicker } from './ColorPicker';
import { pickerPlacement } from './colorConversions';

export interface ColorPickerState {
  visible: boolean;
  x: number;
  y: number;
  target: ColourField | null;
}

const HIDDEN: ColorPickerState = { visible: false, x: 0, y: 0, target: null };

export type TabletSettingsWindowProps = Omit<SettingsModalProps, 'variant' | 'renderColourControl' | 'children'>;

export function TabletSettingsWindow(props: TabletSettingsWindowProps) {
  const [colorPickerState, setColorPickerState] = useState<ColorPickerState>(HIDDEN);
  const hidePicker = useCallback(() => setColorPickerState((s) => (s.visible ? { ...s, visible: false } : s)), []);

  const openColorPicker = (e: MouseEvent<HTMLButtonElement>, field: ColourField) => {
    e.stopPropagation();
    const box = e.currentTarget.getBoundingClientRect();
    setColorPickerState({ visible: true, ...pickerPlacement(box, window.innerHeight), target: field });
  };

  const renderColourControl = ({ field, label, value, onChange }: ColourControlProps) => (
    <>
      {/* The typed colour reaches the swatch only as a style property. */}
      <button type="button" className="settings-color-input" aria-label={label} style={{ backgroundColor: value }}
        onClick={(e) => openColorPicker(e, field)} />
      {colorPickerState.visible && colorPickerState.target === field && (
        <ColorPicker color={value} onChange={onChange} onClose={hidePicker} x={colorPickerState.x} y={colorPickerState.y} />
      )}
    </>
  );

  return <SettingsModal {...props} variant="tablet" renderColourControl={renderColourControl} />;
}
