import { useState } from 'react';
import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import { NamedIcon } from '../../icons/NamedIcon';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { CONTROL_BLUE, CONTROL_FONT } from './look';
import { isNodeObject, pick, textOf } from './node-fields';
import { SectionContent } from './SectionContent';

interface Tab {
  label: string;
  icon: unknown;
  content: unknown;
}

function readTabs(list: unknown): Tab[] {
  if (!Array.isArray(list)) {
    return [];
  }
  return (list as unknown[]).filter(isNodeObject).map((tab) => ({
    label: textOf(pick(tab, 'label', 'title'), 'Tab'),
    icon: tab.icon,
    content: pick(tab, 'content', 'child', 'body'),
  }));
}

/** A row of equal tabs over the selected tab's content; nothing without tabs. */
export function Tabs({ node, widgetId }: ControlProps) {
  const tabs = readTabs(node.tabs);
  const [selected, setSelected] = useState(() => toNumber(node.initialIndex) ?? 0);
  const color = toCssColor(node.color, CONTROL_BLUE);
  if (tabs.length === 0) {
    return null;
  }

  return (
    <div data-control="tabs" onClick={stopAtControl} className={CONTROL_FONT}>
      <div role="tablist" className="flex overflow-x-auto border-b border-[rgba(0,0,0,0.1)]">
        {tabs.map((tab, index) => {
          const active = index === selected;
          return (
            <button
              key={index}
              type="button"
              role="tab"
              aria-selected={active}
              onClick={() => {
                setSelected(index);
                sendControlAction(node, widgetId, 'tab_changed', { index, label: tab.label });
              }}
              className={`-mb-px inline-flex min-w-max flex-[1_0_0] cursor-pointer items-center justify-center gap-1.5 border-0 border-b-2 border-solid bg-transparent px-3.5 py-2.5 text-[14px] whitespace-nowrap ${CONTROL_FONT} ${
                active ? 'font-semibold' : 'border-b-transparent font-normal text-[rgba(0,0,0,0.5)]'
              }`}
              style={active ? { borderBottomColor: color, color } : undefined}
            >
              {tab.icon !== undefined && tab.icon !== null && (
                <NamedIcon name={tab.icon} size={16} color="currentColor" />
              )}
              {tab.label}
            </button>
          );
        })}
      </div>
      <div data-part="tab-content" className="mt-3">
        <SectionContent content={tabs[selected]?.content} widgetId={widgetId} />
      </div>
    </div>
  );
}
