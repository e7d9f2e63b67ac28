/** The icon a weather code is drawn with. */
export type WeatherIcon = 'sun' | 'cloud' | 'fog' | 'rain' | 'snow' | 'thunderstorm';

/** A code's icon; a text code is read as a whole decimal number; anything else is the sun. */
export function weatherIcon(code: unknown): WeatherIcon {
  const n =
    typeof code === 'number'
      ? code
      : typeof code === 'string' && /^\s*[+-]?\d+\s*$/.test(code)
        ? Number.parseInt(code, 10)
        : Number.NaN;
  if (!Number.isFinite(n) || n === 0) return 'sun';
  if (n <= 3) return 'cloud';
  if (n <= 48) return 'fog';
  if (n <= 67) return 'rain';
  if (n <= 77) return 'snow';
  if (n <= 82) return 'rain';
  if (n <= 99) return 'thunderstorm';
  return 'sun';
}

/**
 * An event's colour: "0xAARRGGBB" becomes "#RRGGBB"; a CSS colour name, hex
 * or rgb()/hsl() form stays; anything else (a url(), an expression) is grey,
 * so the agent's text can never load or style anything.
 */
export function eventColour(value: unknown): string {
  if (typeof value !== 'string' || value === '') return '#ccc';
  if (value.startsWith('0x')) {
    const hex = value.slice(-6);
    return /^[0-9a-fA-F]{6}$/.test(hex) ? `#${hex}` : '#ccc';
  }
  return /^(#[0-9a-fA-F]{3,8}|[a-zA-Z]{3,30}|(rgb|hsl)a?\([\d\s.,%/+-]{1,60}\))$/.test(value)
    ? value
    : '#ccc';
}

export interface CalendarEvent {
  time: string;
  text: string;
  color: string;
  location?: string;
  isVideo?: boolean;
}

const MON_WED: CalendarEvent[] = [
  { time: '10:00-11:00', text: 'Team Sync', color: '0xFF4CAF50', location: 'Meeting Room A' },
  { time: '14:00-15:30', text: 'Design Review', color: '0xFFFF9800', isVideo: true },
];
const TUE_THU: CalendarEvent[] = [
  { time: '09:30-10:00', text: 'Morning Standup', color: '0xFFF44336', isVideo: true },
  { time: '13:00-14:00', text: 'Lunch with Sarah', color: '0xFF00BCD4', location: 'Cafe Mocha' },
];
const FRIDAY: CalendarEvent[] = [
  { time: '11:00-12:00', text: '1:1 with Alex', color: '0xFF2196F3' },
  { time: '16:00-17:00', text: 'All Hands', color: '0xFF9C27B0', isVideo: true },
];
/** The sample agenda by weekday, Sunday first. */
const AGENDA: readonly CalendarEvent[][] = [[], MON_WED, TUE_THU, MON_WED, TUE_THU, FRIDAY, []];

const sameDay = (a: Date, b: Date) =>
  a.getFullYear() === b.getFullYear() &&
  a.getMonth() === b.getMonth() &&
  a.getDate() === b.getDate();

/** The events of `day`: today's given ones when there are any, else the sample agenda. */
export function eventsOf(
  day: Date,
  today: Date,
  given: readonly CalendarEvent[],
): readonly CalendarEvent[] {
  if (sameDay(day, today) && given.length > 0) return given;
  return AGENDA[day.getDay()] ?? [];
}

/** The given events that are well formed; anything else the agent sent is left out. */
export function readEvents(value: unknown): CalendarEvent[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item: unknown) => {
    if (typeof item !== 'object' || item === null) return [];
    const e = item as Record<string, unknown>;
    const event: CalendarEvent = {
      time: typeof e.time === 'string' ? e.time : '',
      text: typeof e.text === 'string' ? e.text : '',
      color: typeof e.color === 'string' ? e.color : '',
    };
    if (typeof e.location === 'string') event.location = e.location;
    if (e.isVideo === true) event.isVideo = true;
    return [event];
  });
}

/** Great-circle distance in miles, with one decimal ("0.8 mi"). */
export function milesBetween(lat1: number, lon1: number, lat2: number, lon2: number): string {
  const rad = Math.PI / 180;
  const dLat = (lat2 - lat1) * rad;
  const dLon = (lon2 - lon1) * rad;
  const a =
    Math.sin(dLat / 2) ** 2 + Math.cos(lat1 * rad) * Math.cos(lat2 * rad) * Math.sin(dLon / 2) ** 2;
  const EARTH_RADIUS_MI = 3958.8;
  return `${(2 * EARTH_RADIUS_MI * Math.asin(Math.sqrt(a))).toFixed(1)} mi`;
}
