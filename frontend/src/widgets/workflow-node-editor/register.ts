import { createElement } from 'react';
import { registerComponent } from '../../renderer/registry';
import { lazySurface } from '../../ui/lazy-surface';

// The canvas and its flow-view library load the first time an editor is shown.
const WorkflowNodeEditor = lazySurface(
  () => import('./WorkflowNodeEditorNode'),
  createElement('div', { className: 'h-[480px] w-[720px] rounded-md bg-white' }),
);

registerComponent('workflow_node_editor', WorkflowNodeEditor);
