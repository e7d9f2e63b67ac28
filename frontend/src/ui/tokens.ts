/**
 * The colours, radii, fonts and stacking levels the desktop reuses. The same
 * values are Tailwind theme variables (styles/global.css `@theme`), so a
 * class and an inline style never drift apart.
 */
export const colors = Object.freeze({
  blue: '#007AFF',
  green: '#34C759',
  orange: '#FF9500',
  red: '#FF3B30',
  indigo: '#5856D6',
  grey: '#8E8E93',
  ink: '#1d1d1f',
  surface: '#F2F2F7',
});

/** The desktop area's own background, under the widgets. */
export const desktopAreaBackground = 'linear-gradient(135deg, #4CA1AF 0%, #C4E0E5 100%)';

export const radii = Object.freeze({ sm: 8, md: 12, lg: 16, xl: 24 });

// Roboto and Inter are not bundled: they lead their stacks where a Part names
// them and fall back to bundled faces, so nothing is fetched at run time.
export const fonts = Object.freeze({
  nunito: "'Nunito', 'Nunito Sans', system-ui, sans-serif",
  nunitoSans: "'Nunito Sans', 'Nunito', system-ui, sans-serif",
  openSans: "'Open Sans', 'Nunito Sans', system-ui, sans-serif",
  roboto: "'Roboto', 'Open Sans', 'Nunito Sans', system-ui, sans-serif",
  inter: "'Inter', 'Nunito Sans', 'Open Sans', system-ui, sans-serif",
  mono: "ui-monospace, 'DejaVu Sans Mono', monospace",
});

/** Stacking levels: surfaces sit on their bases, overlays above all of them. */
export const layers = Object.freeze({
  surfaceLow: 25,
  surface: 30,
  surfaceHigh: 40,
  wizard: 50,
  banner: 100,
  overlay: 9999,
});

/** A microphone while it listens: blue, pulsing (keyframes in the global style sheet). */
export const LISTENING_BLUE = '#007AFF';
export const MIC_PULSE = 'tarni-mic-pulse 1.2s ease-in-out infinite';
