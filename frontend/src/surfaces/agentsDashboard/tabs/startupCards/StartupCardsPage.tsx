import {
  Calendar,
  CloudSun,
  Mail,
  MapPin,
  Newspaper,
  ShoppingBag,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { useState } from 'react';
import { ToggleSwitch } from '../../../../ui/ToggleSwitch';
import {
  CARD_KINDS,
  CARD_LABELS,
  readEnabledCards,
  storeEnabledCards,
  type CardKind,
} from './startup-cards';

const ICONS: Readonly<Record<CardKind, LucideIcon>> = {
  email: Mail,
  calendar: Calendar,
  news: Newspaper,
  weather: CloudSun,
  offers: ShoppingBag,
  map: MapPin,
  team: Users,
};

/** The agents dashboard's "Startup Cards" page: which kinds of card the desktop shows at start-up. */
export function StartupCardsPage() {
  const [enabled, setEnabled] = useState(readEnabledCards);
  const flip = (kind: CardKind, on: boolean) => {
    const next = new Set(enabled);
    if (on) next.add(kind);
    else next.delete(kind);
    setEnabled(next);
    storeEnabledCards(next);
  };
  return (
    <div data-testid="startup-cards-page" className="h-full overflow-y-auto bg-surface-grey">
      <div className="mx-auto flex max-w-[720px] flex-col gap-5 p-8">
        <div>
          <h2 className="m-0 text-[22px] font-bold text-ink">Startup Cards</h2>
          <p className="m-0 mt-1 text-[13px] text-grey">
            Configure which widgets appear on the dashboard automatically at startup.
          </p>
        </div>
        <ul className="m-0 flex list-none flex-col divide-y divide-black/10 rounded-md border border-black/10 bg-white p-0">
          {CARD_KINDS.map((kind) => {
            const Icon = ICONS[kind];
            return (
              <li key={kind} data-card-kind={kind} className="flex items-center gap-3 px-5 py-3.5">
                <span className="flex h-8 w-8 items-center justify-center rounded-sm bg-blue/10 text-blue">
                  <Icon size={18} aria-hidden="true" />
                </span>
                <span className="flex-1 text-sm text-ink">{CARD_LABELS[kind]}</span>
                <ToggleSwitch
                  tone="onLight"
                  label={CARD_LABELS[kind]}
                  value={enabled.has(kind)}
                  onChange={(on) => {
                    flip(kind, on);
                  }}
                />
              </li>
            );
          })}
        </ul>
      </div>
    </div>
  );
}
