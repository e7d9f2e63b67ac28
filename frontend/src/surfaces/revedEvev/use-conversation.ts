import { useEffect, useLayoutEffect, useState } from 'react';
import { useStore } from '../../lib/store';
import { createConversation, type ConversationInputs } from './conversation-store';

export type { ConversationInputs } from './conversation-store';

/**
 * The conversation of one chat view: made when the view mounts, its chat list loaded at
 * once, its running reply let go when the view goes away. Returns the drawn state and
 * the actions; handlers read the store afresh, so a running stream sees current values.
 */
export function useConversation(inputs: ConversationInputs) {
  const [conversation] = useState(() => createConversation(inputs));
  useLayoutEffect(() => {
    conversation.setInputs(inputs);
  });
  const state = useStore(conversation.store, (s) => s);

  useEffect(() => {
    void conversation.reloadSessions();
    return conversation.abandon;
  }, [conversation]);

  return { ...state, ...conversation };
}
