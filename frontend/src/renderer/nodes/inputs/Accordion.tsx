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
      style={{ display: 'flex', flexDirection: 'column', gap: 2, fontFamily: CONTROL_FONT }}
    >
      {sections.map((section, index) => {
        const expanded = open.has(index);
        return (
          <div
            key={index}
            data-part="section"
            data-expanded={expanded}
            style={{
              background: 'rgba(0,0,0,0.04)',
              borderRadius: 12,
              border: '1px solid rgba(0,0,0,0.06)',
            }}
          >
            <button
              type="button"
              aria-expanded={expanded}
              onClick={() => {
                toggle(index);
              }}
              style={{
                width: '100%',
                display: 'flex',
                alignItems: 'center',
                gap: 10,
                padding: '12px 16px',
                border: 'none',
                background: 'transparent',
                textAlign: 'left',
                cursor: 'pointer',
                fontFamily: CONTROL_FONT,
              }}
            >
              {section.icon !== undefined && section.icon !== null && (
                <NamedIcon name={section.icon} size={18} color="rgba(0,0,0,0.6)" />
              )}
              <span style={{ flex: 1, minWidth: 0 }}>
                <span
                  style={{
                    display: 'block',
                    fontSize: 14,
                    fontWeight: 600,
                    color: 'rgba(0,0,0,0.9)',
                  }}
                >
                  {section.title}
                </span>
                {section.subtitle !== undefined && section.subtitle !== null && (
                  <span style={{ display: 'block', fontSize: 12, color: 'rgba(0,0,0,0.5)' }}>
                    {textOf(section.subtitle)}
                  </span>
                )}
              </span>
              <ChevronDown
                size={16}
                color="rgba(0,0,0,0.5)"
                aria-hidden="true"
                style={{
                  transform: expanded ? 'rotate(180deg)' : 'none',
                  transition: 'transform 0.2s',
                }}
              />
            </button>
            {expanded && (
              <div data-part="section-content" style={{ padding: '0 16px 14px 16px' }}>
                <SectionContent content={section.content} widgetId={widgetId} />
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}
