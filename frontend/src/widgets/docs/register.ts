import { registerComponent } from '../../renderer/registry';
import { DocumentWriter } from './DocumentWriter';

registerComponent('docs', DocumentWriter);
