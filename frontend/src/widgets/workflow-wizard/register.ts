import { registerComponent } from '../../renderer/registry';
import { WorkflowWizard } from './WorkflowWizard';

registerComponent('workflow_wizard', WorkflowWizard);
