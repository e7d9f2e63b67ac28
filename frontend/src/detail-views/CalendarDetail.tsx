import { motion } from 'framer-motion';
import { Calendar, ChevronLeft, ChevronRight, Clock, MapPin, Video } from 'lucide-react';
import { useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import { DetailFrame } from './DetailFrame';
import { eventColour, eventsOf, readEvents } from './detail-values';

const WEEKDAYS = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'];
const MONTHS = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];

const dayTitle = (day: Date) =>
  day.toLocaleDateString('en-US', { weekday: 'long', month: 'long', day: 'numeric' });

/** A month calendar with the agenda of the chosen day. */
export default function CalendarDetail({ props, onClose }: DetailViewProps) {
  const [today] = useState(() => new Date());
  const [given] = useState(() => readEvents(props.events));
  const [chosen, setChosen] = useState(today);
  const [month, setMonth] = useState(() => new Date(today.getFullYear(), today.getMonth(), 1));
  const events = eventsOf(chosen, today, given);
  const year = month.getFullYear();
  const days = new Date(year, month.getMonth() + 1, 0).getDate();
  const lead = month.getDay();
  const isSame = (a: Date, b: Date) => a.toDateString() === b.toDateString();

  return (
    <DetailFrame
      onClose={onClose}
      label="Calendar"
      cardClassName="flex h-[520px] w-[760px] bg-white"
    >
      <div className="flex w-[360px] flex-col gap-4 bg-[#F5F5F7] p-8">
        <div className="flex items-center justify-between">
          <h2 className="m-0 text-xl font-bold text-ink">
            {MONTHS[month.getMonth()]} {year}
          </h2>
          <div className="flex gap-1">
            <button
              type="button"
              aria-label="Previous month"
              className="cursor-pointer border-none bg-transparent p-1"
              onClick={() => {
                setMonth(new Date(year, month.getMonth() - 1, 1));
              }}
            >
              <ChevronLeft size={18} />
            </button>
            <button
              type="button"
              aria-label="Next month"
              className="cursor-pointer border-none bg-transparent p-1"
              onClick={() => {
                setMonth(new Date(year, month.getMonth() + 1, 1));
              }}
            >
              <ChevronRight size={18} />
            </button>
          </div>
        </div>
        <div className="grid grid-cols-7 gap-1 text-center text-xs">
          {WEEKDAYS.map((name) => (
            <span key={name} className="font-semibold text-black/40">
              {name}
            </span>
          ))}
          {Array.from({ length: lead }, (_, n) => (
            <span key={`lead${String(n)}`} />
          ))}
          {Array.from({ length: days }, (_, n) => {
            const day = new Date(year, month.getMonth(), n + 1);
            const selected = isSame(day, chosen);
            const isToday = isSame(day, today);
            const busy = eventsOf(day, today, given).length > 0;
            return (
              <button
                type="button"
                key={n}
                aria-pressed={selected}
                aria-label={dayTitle(day)}
                onClick={() => {
                  setChosen(day);
                }}
                className={`relative mx-auto flex h-9 w-9 cursor-pointer items-center justify-center rounded-full border-none text-sm ${
                  selected
                    ? 'bg-blue text-white'
                    : isToday
                      ? 'bg-transparent font-bold text-blue'
                      : 'bg-transparent text-ink'
                }`}
              >
                {n + 1}
                {busy && !selected && (
                  <span className="absolute bottom-1 h-1 w-1 rounded-full bg-black/30" />
                )}
              </button>
            );
          })}
        </div>
      </div>
      <div className="flex flex-1 flex-col gap-3 p-8">
        <h3 className="m-0 text-lg font-bold text-ink" data-testid="calendar-day">
          {dayTitle(chosen)}
        </h3>
        <span className="text-sm text-black/50" data-testid="calendar-count">
          {events.length} {events.length === 1 ? 'event' : 'events'}
        </span>
        <motion.div
          key={chosen.toDateString()}
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto"
        >
          {events.length === 0 ? (
            <div className="flex flex-1 flex-col items-center justify-center gap-2 text-black/40">
              <Calendar size={32} aria-hidden />
              <span className="text-sm">No events for this day</span>
            </div>
          ) : (
            events.map((event, n) => (
              <div
                key={n}
                data-testid="calendar-event"
                className="flex flex-col gap-1 rounded-md border border-black/10 p-3"
              >
                <div className="flex items-center gap-2">
                  <span
                    className="h-2.5 w-2.5 shrink-0 rounded-full"
                    data-colour={eventColour(event.color)}
                    style={{ backgroundColor: eventColour(event.color) }}
                  />
                  <span className="truncate text-sm font-semibold text-ink">{event.text}</span>
                </div>
                <span className="flex items-center gap-1 text-xs text-black/50">
                  <Clock size={12} />
                  {event.time}
                </span>
                {event.location && (
                  <span className="flex items-center gap-1 text-xs text-black/50">
                    <MapPin size={12} />
                    {event.location}
                  </span>
                )}
                {event.isVideo && (
                  <span className="flex items-center gap-1 text-xs text-black/50">
                    <Video size={12} />
                    Video Call
                  </span>
                )}
              </div>
            ))
          )}
        </motion.div>
      </div>
    </DetailFrame>
  );
}
