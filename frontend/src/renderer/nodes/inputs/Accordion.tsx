import { ChevronDown } from 'lucide-react';
import { useState } from 'react';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { initiallyExpanded, readSections } from './accordion-sections';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_FONT } from './look';
import { textOf } from './node-fields';
import { SectionContent } from './SectionContent';

/** Stacked sections, each opened and closed by its own header. */
export function Accordion({ node, widgetId }: ControlProps) {
  const sections = readSections(node);
  const [open, setOpen] = useState(() => initiallyExpanded(node, sections.length));

  const toggle = (index: number) => {
    const expanded = !open.has(index);
    const next = new Set(open);
    if (expanded) {
      next.add(index);
    } else {
      next.delete(index);
    }
    setOpen(next);
    sendControlAction(node, widgetId, 'accordion_changed', { index, expanded });
  };

  return (
    <div
      data-control="accordion"
      onClick={stopAtControl}
      className={`flex flex-col gap-0.5 ${CONTROL_FONT}`}
    >
      {sections.map((section, index) => {
        const expanded = open.has(index);
        return (
          <div
            key={index}
            data-part="section"
            data-expanded={expanded}
            className="rounded-md border border-[rgba(0,0,0,0.06)] bg-[rgba(0,0,0,0.04)]"
          >
            <button
              type="button"
              aria-expanded={expanded}
              onClick={() => {
                toggle(index);
              }}
              className={`flex w-full cursor-pointer items-center gap-2.5 border-none bg-transparent px-4 py-3 text-left ${CONTROL_FONT}`}
            >
              {section.icon !== undefined && section.icon !== null && (
                <NamedIcon name={section.icon} size={18} color="rgba(0,0,0,0.6)" />
              )}
              <span className="min-w-0 flex-1">
                <span className="block text-[14px] font-semibold text-[rgba(0,0,0,0.9)]">
                  {section.title}
                </span>
                {section.subtitle !== undefined && section.subtitle !== null && (
                  <span className="block text-[12px] text-[rgba(0,0,0,0.5)]">
                    {textOf(section.subtitle)}
                  </span>
                )}
              </span>
              <ChevronDown
                size={16}
                color="rgba(0,0,0,0.5)"
                aria-hidden="true"
                className={`[transition:transform_0.2s] ${expanded ? '[transform:rotate(180deg)]' : ''}`}
              />
            </button>
            {expanded && (
              <div data-part="section-content" className="px-4 pt-0 pb-3.5">
                <SectionContent content={section.content} widgetId={widgetId} />
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}
