import { registerComponent } from '../../renderer/registry';
import { DataBoundWidget } from './DataBoundWidget';

registerComponent('data_bound', DataBoundWidget);
