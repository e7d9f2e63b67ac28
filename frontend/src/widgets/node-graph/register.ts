import { registerComponent } from '../../renderer/registry';
import { NodeGraph } from './NodeGraph';

registerComponent('node_graph', NodeGraph);
