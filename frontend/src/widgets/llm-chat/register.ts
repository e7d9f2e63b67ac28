import { registerComponent } from '../../renderer/registry';
import { LlmChatWidget } from './LlmChatWidget';

registerComponent('llm_chat', LlmChatWidget);
