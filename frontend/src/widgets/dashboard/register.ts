import { registerComponent } from '../../renderer/registry';
import { DashboardWidget } from './DashboardWidget';

registerComponent('dashboard', DashboardWidget);
