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
    <div data-control="tabs" onClick={stopAtControl} style={{ fontFamily: CONTROL_FONT }}>
      <div
        role="tablist"
        style={{ display: 'flex', overflowX: 'auto', borderBottom: '1px solid rgba(0,0,0,0.1)' }}
      >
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
              style={{
                flex: '1 0 0',
                minWidth: 'max-content',
                display: 'inline-flex',
                alignItems: 'center',
                justifyContent: 'center',
                gap: 6,
                padding: '10px 14px',
                border: 'none',
                borderBottom: `2px solid ${active ? color : 'transparent'}`,
                marginBottom: -1,
                background: 'transparent',
                fontFamily: CONTROL_FONT,
                fontSize: 14,
                cursor: 'pointer',
                whiteSpace: 'nowrap',
                color: active ? color : 'rgba(0,0,0,0.5)',
                fontWeight: active ? 600 : 400,
              }}
            >
              {tab.icon !== undefined && tab.icon !== null && (
                <NamedIcon name={tab.icon} size={16} color="currentColor" />
              )}
              {tab.label}
            </button>
          );
        })}
      </div>
      <div data-part="tab-content" style={{ marginTop: 12 }}>
        <SectionContent content={tabs[selected]?.content} widgetId={widgetId} />
      </div>
    </div>
  );
}
