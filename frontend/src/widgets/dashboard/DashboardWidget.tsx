import { Activity, BookOpen, Briefcase, Dumbbell, LayoutDashboard } from 'lucide-react';
import { useState } from 'react';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { knownTemplate, TEMPLATE_NAMES, TEMPLATES, type TemplateName } from './templates';

const TAB_ICONS = {
  project: Briefcase,
  monitoring: Activity,
  study: BookOpen,
  fitness: Dumbbell,
} as const;

const capitalised = (name: string) => name.charAt(0).toUpperCase() + name.slice(1);

/** A ready-made board of four widgets from one of four templates, chosen by tabs. */
export function DashboardWidget({ node }: RegisteredNodeProps) {
  const title = typeof node.title === 'string' ? node.title : 'Dashboard';
  // An absent template is the project board; an unknown one shows it too, with no tab chosen.
  const [chosen, setChosen] = useState<TemplateName | null>(() =>
    node.template === undefined ? 'project' : knownTemplate(node.template),
  );
  const specs = TEMPLATES[chosen ?? 'project'];
  return (
    <div
      data-testid="dashboard"
      data-template={chosen ?? ''}
      className="flex w-full min-w-[480px] flex-col gap-3 rounded-lg bg-surface-grey p-4 font-nunito-sans text-ink"
    >
      <div className="flex items-center gap-2">
        <LayoutDashboard size={16} className="text-orange" aria-hidden="true" />
        <span className="truncate text-sm font-bold tracking-wide [font-variant:small-caps]">
          {title}
        </span>
      </div>
      <div role="tablist" className="flex flex-wrap gap-1.5">
        {TEMPLATE_NAMES.map((name) => {
          const Icon = TAB_ICONS[name];
          const selected = name === chosen;
          return (
            <button
              key={name}
              type="button"
              role="tab"
              aria-selected={selected}
              onClick={() => {
                setChosen(name);
              }}
              className={`inline-flex cursor-pointer items-center gap-1 rounded-full border-none px-3 py-1 text-xs font-semibold ${
                selected ? 'bg-orange text-white' : 'bg-black/5 text-ink hover:bg-black/10'
              }`}
            >
              <Icon size={12} aria-hidden="true" />
              {capitalised(name)}
            </button>
          );
        })}
      </div>
      <div className="grid grid-cols-2 gap-3">
        {specs.map((spec, index) => (
          <div
            // The template's place of each spec never changes within a template.
            key={`${chosen ?? 'project'}-${index}`}
            data-testid="dashboard-tile"
            className="min-w-0 overflow-hidden rounded-md bg-white p-2"
          >
            <GeneratedContent data={spec} />
          </div>
        ))}
      </div>
    </div>
  );
}
