import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { monthCells, monthOf, WEEKDAY_HEADERS } from './month-grid';
import { useHover } from './useHover';

function DayCell({
  day,
  today,
  color,
  onPick,
}: {
  day: number;
  today: boolean;
  color: string;
  onPick: () => void;
}) {
  const [hovered, hover] = useHover();
  let background = 'transparent';
  if (today) {
    background = color;
  } else if (hovered) {
    background = 'rgba(0,0,0,0.1)';
  }
  return (
    <button
      type="button"
      data-part="day"
      data-today={today}
      onClick={onPick}
      {...hover}
      className={`aspect-square w-full cursor-pointer rounded-full border-none p-0 text-[13px] ${CONTROL_FONT} ${
        today ? 'text-white' : 'text-[rgba(0,0,0,0.8)]'
      }`}
      style={{ background }}
    >
      {day}
    </button>
  );
}

/** A month grid under its name and weekday headers; today's cell in the colour. */
export function Calendar({ node, widgetId }: ControlProps) {
  const now = new Date();
  const shown = monthOf(node.date, now);
  const color = toCssColor(node.color, CONTROL_BLUE);
  const title = new Date(shown.year, shown.month, 1).toLocaleDateString(undefined, {
    month: 'long',
    year: 'numeric',
  });
  const thisMonth = shown.year === now.getFullYear() && shown.month === now.getMonth();

  return (
    <div
      data-control="calendar"
      onClick={stopAtControl}
      className={`rounded-md border border-[rgba(0,0,0,0.1)] bg-[rgba(0,0,0,0.04)] p-4 ${CONTROL_FONT}`}
      style={{ width: toNumber(node.width) ?? 280 }}
    >
      <div className="mb-3 text-center text-[15px] font-bold">{title}</div>
      <div data-part="grid" className="grid grid-cols-[repeat(7,1fr)] gap-1">
        {WEEKDAY_HEADERS.map((name) => (
          <div
            key={name}
            data-part="weekday"
            className="text-center text-[11px] text-[rgba(0,0,0,0.4)]"
          >
            {name}
          </div>
        ))}
        {monthCells(shown).map((day, index) =>
          day === null ? (
            <div key={`blank-${index}`} data-part="blank" />
          ) : (
            <DayCell
              key={day}
              day={day}
              today={thisMonth && day === now.getDate()}
              color={color}
              onPick={() => {
                sendControlAction(node, widgetId, 'calendar_day_click', {
                  day,
                  month: shown.month + 1,
                  year: shown.year,
                });
              }}
            />
          ),
        )}
      </div>
    </div>
  );
}
