import { registerComponent } from '../../renderer/registry';
import { CustomWidgetBuilder } from './CustomWidgetBuilder';

registerComponent('custom_widget', CustomWidgetBuilder);
