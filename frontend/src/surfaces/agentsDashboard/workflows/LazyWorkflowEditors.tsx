import { lazySurface } from '../../../ui/lazy-surface';
import type { WorkflowCanvasProps } from './WorkflowCanvas';
import type { WorkflowStepsEditorProps } from './WorkflowStepsEditor';

const cover = <div className="h-full w-full bg-white" />;

/** The canvas editor, whose flow-view library loads the first time one is shown. */
export const LazyWorkflowCanvas = lazySurface<WorkflowCanvasProps>(
  () => import('./WorkflowCanvas'),
  cover,
);

/** The steps editor, loaded the first time one is shown. */
export const LazyWorkflowStepsEditor = lazySurface<WorkflowStepsEditorProps>(
  () => import('./WorkflowStepsEditor'),
  cover,
);
