import { registerProbe } from '../lib/probe-registry';
import { registerComponent, type RegisteredNodeProps } from '../renderer/registry';
import { spawnWidget } from './desktop-store';

const FAILING_TYPE = 'probe_failure';

// A component that throws its `failure` text while rendering.
function FailingProbe({ node }: RegisteredNodeProps): never {
  throw new Error(typeof node.failure === 'string' ? node.failure : 'probe failure');
}
registerComponent(FAILING_TYPE, FailingProbe);

// Spawns a widget whose content throws `failure` while rendering; returns its id.
registerProbe('desktop', 'showFailingWidget', (failure: string) =>
  spawnWidget('probe', { components: [{ type: FAILING_TYPE, failure }] }),
);
// Spawns a widget of the given content object; returns its id.
registerProbe('desktop', 'showContent', (content: unknown) => spawnWidget('probe', content));
