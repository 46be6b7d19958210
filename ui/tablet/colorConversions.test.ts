import { describe, expect, it } from 'vitest';

import { hexToRgb, hsvOf, hsvToRgb, pickerPlacement, pickInSquare, pickOnStrip, rgbToHex, rgbToHsv } from './colorConversions';

describe('colour conversions', () => {
  it.each([
    ['#a3009e', { r: 163, g: 0, b: 158 }],
    ['A3009E', { r: 163, g: 0, b: 158 }],
    ['#FFFFFF', { r: 255, g: 255, b: 255 }],
    ['#FFF', { r: 0, g: 0, b: 0 }],
    ['red', { r: 0, g: 0, b: 0 }],
    ['#12345', { r: 0, g: 0, b: 0 }],
    ['#1234567', { r: 0, g: 0, b: 0 }],
    ['#gg0000', { r: 0, g: 0, b: 0 }],
    ['', { r: 0, g: 0, b: 0 }],
  ])('hexToRgb(%j)', (text, rgb) => expect(hexToRgb(text)).toEqual(rgb));

  it.each([
    [{ r: 255, g: 0, b: 0 }, { h: 0, s: 1, v: 1 }],
    [{ r: 0, g: 255, b: 0 }, { h: 120, s: 1, v: 1 }],
    [{ r: 0, g: 0, b: 255 }, { h: 240, s: 1, v: 1 }],
    [{ r: 255, g: 0, b: 255 }, { h: 300, s: 1, v: 1 }],
    [{ r: 255, g: 255, b: 0 }, { h: 60, s: 1, v: 1 }],  // red and green tie: red's formula
    [{ r: 0, g: 255, b: 255 }, { h: 180, s: 1, v: 1 }],  // green and blue tie: green's formula
    [{ r: 0, g: 0, b: 0 }, { h: 0, s: 0, v: 0 }],
    [{ r: 128, g: 128, b: 128 }, { h: 0, s: 0, v: 128 / 255 }],
  ])('rgbToHsv(%j)', (rgb, hsv) => {
    const got = rgbToHsv(rgb);
    expect(got.h).toBeCloseTo(hsv.h, 9);
    expect(got.s).toBeCloseTo(hsv.s, 9);
    expect(got.v).toBeCloseTo(hsv.v, 9);
  });

  it.each([
    [{ h: 0, s: 1, v: 1 }, { r: 255, g: 0, b: 0 }],
    [{ h: 360, s: 1, v: 1 }, { r: 255, g: 0, b: 0 }],
    [{ h: 90, s: 1, v: 1 }, { r: 128, g: 255, b: 0 }],
    [{ h: 200, s: 0.5, v: 0.8 }, { r: 102, g: 170, b: 204 }],
    [{ h: 270, s: 1, v: 1 }, { r: 128, g: 0, b: 255 }],
    [{ h: 330, s: 1, v: 0.5 }, { r: 128, g: 0, b: 64 }],
    [{ h: 123, s: 0, v: 0.5 }, { r: 128, g: 128, b: 128 }],
  ])('hsvToRgb(%j)', (hsv, rgb) => expect(hsvToRgb(hsv)).toEqual(rgb));

  it.each([
    [{ r: 163, g: 0, b: 158 }, '#a3009e'],
    [{ r: 0, g: 0, b: 0 }, '#000000'],
    [{ r: 255, g: 15, b: 1 }, '#ff0f01'],
  ])('rgbToHex(%j)', (rgb, hex) => expect(rgbToHex(rgb)).toBe(hex));

  it('shows #a3009e at full saturation and 64 % brightness, and a round trip keeps it', () => {
    const hsv = hsvOf('#a3009e');
    expect(hsv.s).toBe(1);
    expect(hsv.v).toBeCloseTo(0.64, 2);
    expect(rgbToHex(hsvToRgb(hsv))).toBe('#a3009e');
  });
});

describe('picking', () => {
  const magenta = hsvOf('#a3009e');
  it.each([
    ['top right corner: full colour', 250, 0, '#ff00f7'],
    ['left edge: a grey', 0, 100, '#808080'],
    ['beyond the left and top edges: the nearest edge', -40, -10, '#ffffff'],
    ['below the bottom: black', 120, 260, '#000000'],
  ])('in the square, %s', (_what, x, y, hex) => expect(pickInSquare(magenta, x, y, 250, 200)).toBe(hex));

  it.each([
    ['top', 0, '#ff0000'],
    ['a third down', 200 / 3, '#00ff00'],
    ['the bottom: hue 360, red again', 200, '#ff0000'],
    ['past the bottom', 300, '#ff0000'],
  ])('on the strip at the %s', (_what, y, hex) => expect(pickOnStrip({ h: 10, s: 1, v: 1 }, y, 200)).toBe(hex));

  it('on a grey or black colour the strip changes nothing', () => {
    expect(pickOnStrip(hsvOf('#808080'), 90, 200)).toBe('#808080');
    expect(pickOnStrip(hsvOf('#000000'), 150, 200)).toBe('#000000');
  });
});

describe('where the picker opens', () => {
  it.each([
    ['100 px left below the swatch: above it', { left: 30, top: 675, bottom: 700 }, 800, { x: 30, y: 500 }],
    ['exactly 170 px below: above it', { left: 30, top: 605, bottom: 630 }, 800, { x: 30, y: 430 }],
    ['171 px below: 5 px under it', { left: 30, top: 604, bottom: 629 }, 800, { x: 30, y: 634 }],
    ['high up: 5 px under it', { left: 400, top: 200, bottom: 225 }, 800, { x: 400, y: 230 }],
  ])('%s', (_what, box, viewport, place) => expect(pickerPlacement(box, viewport)).toEqual(place));
});
