import { useState } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { ELEMENT_KINDS, MAX_ELEMENTS, storageKey, type BuilderElement } from './element-kinds';
import { readElements, writeElements } from './element-store';
import { ElementEditor } from './ElementEditor';
import { ElementPreview } from './ElementPreview';
import { KIND_ICONS } from './kind-icons';

/** A small builder: the user adds elements of six kinds, edits them and previews the widget. */
export function CustomWidgetBuilder({ node }: RegisteredNodeProps) {
  const [key] = useState(() => storageKey(node.id));
  const [elements, setElements] = useState<BuilderElement[]>(() => readElements(key));
  const [previewing, setPreviewing] = useState(false);

  const change = (next: BuilderElement[]) => {
    setElements(next);
    writeElements(key, next);
  };

  return (
    <div
      data-testid="custom-widget"
      data-mode={previewing ? 'preview' : 'edit'}
      className="flex w-full min-w-[240px] flex-col gap-3 rounded-lg bg-white p-4 font-nunito-sans text-ink"
    >
      <div className="flex items-center gap-2">
        <span className="flex-1 text-sm font-bold">Widget Builder</span>
        <button
          type="button"
          onClick={() => {
            setPreviewing(!previewing);
          }}
          className="cursor-pointer rounded-full border-none bg-blue/10 px-3 py-1 text-xs font-semibold text-blue"
        >
          {previewing ? '✏️ Edit' : '👁 Preview'}
        </button>
      </div>
      {previewing ? (
        <div data-testid="builder-preview" className="flex flex-col gap-2">
          {elements.length === 0 ? (
            <div className="py-6 text-center text-xs text-grey">No elements yet</div>
          ) : (
            elements.map((element, index) => <ElementPreview key={index} element={element} />)
          )}
        </div>
      ) : (
        <>
          <div className="flex flex-wrap gap-1.5">
            {ELEMENT_KINDS.map((kind) => {
              const Icon = KIND_ICONS[kind];
              return (
                <button
                  key={kind}
                  type="button"
                  disabled={elements.length >= MAX_ELEMENTS}
                  onClick={() => {
                    change([...elements, { type: kind, props: {} }]);
                  }}
                  className="inline-flex cursor-pointer items-center gap-1 rounded-sm border border-black/10 bg-surface-grey px-2 py-1 text-xs text-ink disabled:cursor-default disabled:opacity-50"
                >
                  <Icon size={12} aria-hidden="true" />
                  {` + ${kind}`}
                </button>
              );
            })}
          </div>
          {elements.length === 0 ? (
            <div className="flex flex-col items-center gap-1 py-6 text-xs text-grey">
              <span className="text-2xl">🧩</span>
              Tap elements above to build
            </div>
          ) : (
            <div className="flex flex-col gap-2">
              {elements.map((element, index) => (
                <ElementEditor
                  // Elements are only appended or removed by place: the place is the identity.
                  key={index}
                  element={element}
                  onRemove={() => {
                    change(elements.filter((_, at) => at !== index));
                  }}
                  onChange={(name, value) => {
                    change(
                      elements.map((item, at) =>
                        at === index ? { ...item, props: { ...item.props, [name]: value } } : item,
                      ),
                    );
                  }}
                />
              ))}
            </div>
          )}
        </>
      )}
    </div>
  );
}
