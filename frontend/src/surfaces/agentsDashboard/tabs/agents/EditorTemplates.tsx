import { agentTemplates, type AgentTemplate } from './agent-templates';

export interface EditorTemplatesProps {
  onPick: (template: AgentTemplate) => void;
}

/** The four ready-made agents, two to a row. */
export function EditorTemplates({ onPick }: EditorTemplatesProps) {
  return (
    <div className="flex flex-col gap-2">
      <p className="m-0 text-sm font-semibold text-ink">Start from a template</p>
      <div className="grid grid-cols-2 gap-2">
        {agentTemplates.map((template) => (
          <button
            key={template.title}
            type="button"
            data-template={template.title}
            onClick={() => {
              onPick(template);
            }}
            className="flex cursor-pointer items-start gap-2 rounded-sm border border-black/10 bg-white p-3 text-left hover:border-blue"
          >
            <span className="text-xl" aria-hidden="true">
              {template.emoji}
            </span>
            <span className="flex flex-col">
              <span className="text-sm font-semibold text-ink">{template.title}</span>
              <span className="text-xs text-ink/60">{template.blurb}</span>
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}
