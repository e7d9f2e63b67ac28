import { registerComponent } from '../../renderer/registry';
import { TelepathCard } from './TelepathCard';
import { TelepathDetail } from './TelepathDetail';

registerComponent('telepath_card', TelepathCard);
registerComponent('telepath_detail', TelepathDetail);
