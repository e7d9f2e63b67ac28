import { applySurfaceCommand } from '../../desktop/surfaces';
import { registerProbe } from '../../lib/probe-registry';

// Opens or closes the notification center as an agent command would, without the event
// stream's own delay, so a benchmark can time the opening from the call.
registerProbe('notifications', 'setNotificationCenter', (open: boolean) => {
  applySurfaceCommand('notificationDashboard', open ? 'open' : 'close', {});
});
