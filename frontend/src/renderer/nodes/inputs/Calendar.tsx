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
      style={{
        aspectRatio: '1',
        width: '100%',
        borderRadius: '50%',
        border: 'none',
        padding: 0,
        fontSize: 13,
        fontFamily: CONTROL_FONT,
        cursor: 'pointer',
        background,
        color: today ? '#fff' : 'rgba(0,0,0,0.8)',
      }}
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
      style={{
        boxSizing: 'border-box',
        width: toNumber(node.width) ?? 280,
        background: 'rgba(0,0,0,0.04)',
        borderRadius: 12,
        padding: 16,
        border: '1px solid rgba(0,0,0,0.1)',
        fontFamily: CONTROL_FONT,
      }}
    >
      <div style={{ fontSize: 15, fontWeight: 700, textAlign: 'center', marginBottom: 12 }}>
        {title}
      </div>
      <div
        data-part="grid"
        style={{ display: 'grid', gridTemplateColumns: 'repeat(7, 1fr)', gap: 4 }}
      >
        {WEEKDAY_HEADERS.map((name) => (
          <div
            key={name}
            data-part="weekday"
            style={{ fontSize: 11, color: 'rgba(0,0,0,0.4)', textAlign: 'center' }}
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
