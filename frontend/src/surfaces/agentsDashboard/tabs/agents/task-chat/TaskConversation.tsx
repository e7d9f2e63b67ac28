import { Bot } from 'lucide-react';
import { MarkdownView } from '../../../../../components/markdown/LazyMarkdownView';
import { SpinningRing } from '../../../../../ui/SpinningRing';
import { PlanPanel } from './PlanPanel';
import { shownMessages, type PlanStage, type TaskMessage } from './task-thread';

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

/** The open task's plan and conversation, or the invitation to give a task. */
export function TaskConversation({ agentName, messages, plan }: TaskConversationProps) {
  const shown = shownMessages(messages);
  return (
    <div
      data-testid="task-conversation"
      className="flex flex-1 flex-col gap-3 overflow-auto px-5 py-4"
    >
      {plan.length > 0 && <PlanPanel plan={plan} />}
      {shown.length === 0 ? (
        <p className="m-auto text-sm text-grey">{`What would you like ${agentName} to do?`}</p>
      ) : (
        shown.map((message) => {
          if (message.kind === 'tools') {
            return (
              <div key={message.index} className="flex items-center gap-2 text-sm text-grey">
                <AssistantIcon />
                <SpinningRing size={12} color="currentColor" />
                Running tools...
              </div>
            );
          }
          if (message.kind === 'user') {
            return (
              <div key={message.index} data-role="user" className="flex justify-end gap-2">
                <p className="m-0 max-w-[75%] rounded-md bg-blue px-3 py-2 text-sm whitespace-pre-wrap text-white">
                  {message.text}
                </p>
                <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-ink text-xs font-bold text-white">
                  U
                </span>
              </div>
            );
          }
          return (
            <div key={message.index} data-role="assistant" className="flex gap-2">
              <AssistantIcon />
              <div className="max-w-[75%] min-w-0 rounded-md bg-surface-grey px-3 py-2 text-sm text-ink">
                <MarkdownView data={message.text} />
              </div>
            </div>
          );
        })
      )}
    </div>
  );
}
