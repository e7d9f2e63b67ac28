import { registerComponent } from '../../renderer/registry';
import { PipelineRunner } from './PipelineRunner';

registerComponent('pipeline', PipelineRunner);
