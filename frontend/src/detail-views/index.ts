// Every detail view (widgets' and cards'), registered once by the entry; each loads its code on
// first open.
import { registerDetailView } from '../desktop/detail-registry';
import { lazySurface } from '../ui/lazy-surface';

registerDetailView(
  'WeatherDetail',
  lazySurface(() => import('./WeatherDetail'), null),
);
registerDetailView(
  'CalendarDetail',
  lazySurface(() => import('./CalendarDetail'), null),
);
registerDetailView(
  'RemindersDetail',
  lazySurface(() => import('./RemindersDetail'), null),
);
registerDetailView(
  'PlacesDetail',
  lazySurface(() => import('./PlacesDetail'), null),
);
registerDetailView(
  'CardDetail',
  lazySurface(() => import('./CardDetail'), null),
);
registerDetailView(
  'CommerceDetail',
  lazySurface(() => import('./CommerceDetail'), null),
);
