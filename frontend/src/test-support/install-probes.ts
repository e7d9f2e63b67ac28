// The test build's extra entry: every area's probes, then `window.__devodizProbes`, frozen and
// read-only. The product entry never imports this module.
import '../desktop/desktop-probes';
import '../platform/platform-probes';
import '../renderer/renderer-probes';
import '../widgets/node-graph/graph-probes';
import '../simulation/sim-probes';
import '../simulation/scene/scene-probes';
import '../surfaces/notifications/notification-probes';
import '../surfaces/agentMap/map-probes';
import '../surfaces/agentsDashboard/workflows/workflow-probes';
import '../voice/voice-probes';
import { probeTable } from '../lib/probe-registry';

if (!('__devodizProbes' in window)) {
  Object.defineProperty(window, '__devodizProbes', { value: probeTable() });
}
