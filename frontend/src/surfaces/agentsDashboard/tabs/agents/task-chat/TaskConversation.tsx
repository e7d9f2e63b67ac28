import { Bot } from 'lucide-react';
import { memo, useMemo } from 'react';
import { MarkdownView } from '../../../../../components/markdown/LazyMarkdownView';
import { SpinningRing } from '../../../../../ui/SpinningRing';
import { PlanPanel } from './PlanPanel';
import { shownMessages, type PlanStage, type ShownMessage, type TaskMessage } from './task-thread';

export interface TaskConversationProps {
  agentName: string;
  messages: readonly TaskMessage[];
  plan: readonly PlanStage[];
}

function AssistantIcon() {
  return (
    <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-blue/10 text-blue">
      <Bot size={14} aria-hidden="true" />
    </span>
  );
}

interface ConversationRowProps {
  kind: ShownMessage['kind'];
  text: string;
}

// A task's thread may hold thousands of messages and is read again on every change of the
// run: a row draws again only when its own text changes.
const ConversationRow = memo(function ConversationRow({ kind, text }: ConversationRowProps) {
  if (kind === 'tools') {
    return (
      <div className="flex items-center gap-2 text-sm text-grey">
        <AssistantIcon />
        <SpinningRing size={12} color="currentColor" />
        Running tools...
      </div>
    );
  }
  if (kind === 'user') {
    return (
      <div data-role="user" className="flex justify-end gap-2">
        <p className="m-0 max-w-[75%] rounded-md bg-blue px-3 py-2 text-sm whitespace-pre-wrap text-white">
          {text}
        </p>
        <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-ink text-xs font-bold text-white">
          U
        </span>
      </div>
    );
  }
  return (
    <div data-role="assistant" className="flex gap-2">
      <AssistantIcon />
      <div className="max-w-[75%] min-w-0 rounded-md bg-surface-grey px-3 py-2 text-sm text-ink">
        <MarkdownView data={text} />
      </div>
    </div>
  );
});

/**
 * The open task's plan and conversation, or the invitation to give a task. It
 * draws again only when the thread or the plan changes, not on each key typed
 * into the message field beside it.
 */
export const TaskConversation = memo(function TaskConversation({
  agentName,
  messages,
  plan,
}: TaskConversationProps) {
  const shown = useMemo(() => shownMessages(messages), [messages]);
  return (
    <div
      data-testid="task-conversation"
      className="flex flex-1 flex-col gap-3 overflow-auto px-5 py-4"
    >
      {plan.length > 0 && <PlanPanel plan={plan} />}
      {shown.length === 0 ? (
        <p className="m-auto text-sm text-grey">{`What would you like ${agentName} to do?`}</p>
      ) : (
        shown.map((message) => (
          <ConversationRow
            // A thread only grows at its end: a message keeps its place.
            key={message.index}
            kind={message.kind}
            text={message.kind === 'tools' ? '' : message.text}
          />
        ))
      )}
    </div>
  );
});
