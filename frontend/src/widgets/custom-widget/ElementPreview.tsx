import { colorProp, numberProp, type BuilderElement } from './element-kinds';
import { BuilderIcon } from './kind-icons';

// What a stored number may grow a preview to: the editor's own slider ranges.
const FONT_SIZE = [8, 48] as const;
const PADDING = [0, 40] as const;
const RADIUS = [0, 30] as const;
const HEIGHT = [4, 60] as const;
const ICON_SIZE = [12, 64] as const;

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

/** One element as the finished widget shows it. */
export function ElementPreview({ element }: { element: BuilderElement }) {
  const { props } = element;
  switch (element.type) {
    case 'text':
      return (
        <div
          data-testid="preview-text"
          className="break-words"
          style={{
            color: colorProp(props.color, '#000'),
            fontSize: numberProp(props.fontSize, ...FONT_SIZE, 14),
          }}
        >
          {textOr(props.content, 'Text')}
        </div>
      );
    case 'box':
      return (
        <div
          data-testid="preview-box"
          className="w-full"
          style={{
            background: colorProp(props.color, '#F3F4F6'),
            padding: numberProp(props.padding, ...PADDING, 12),
            borderRadius: numberProp(props.borderRadius, ...RADIUS, 8),
          }}
        >
          <span className="text-xs text-grey">Box</span>
        </div>
      );
    case 'spacer':
      return (
        <div
          data-testid="preview-spacer"
          className="w-full"
          style={{ height: numberProp(props.height, ...HEIGHT, 16) }}
        />
      );
    case 'divider':
      return (
        <hr data-testid="preview-divider" className="m-0 h-px w-full border-none bg-black/15" />
      );
    case 'icon':
      return (
        <BuilderIcon
          data-testid="preview-icon"
          size={numberProp(props.size, ...ICON_SIZE, 24)}
          color={colorProp(props.color, '#EAB308')}
          aria-hidden="true"
        />
      );
    case 'button':
      return (
        <button
          type="button"
          data-testid="preview-button"
          className="self-start rounded-sm border-none bg-blue px-4 py-2 text-sm font-semibold text-white"
        >
          {textOr(props.label, 'Button')}
        </button>
      );
    default:
      return <div className="text-xs text-red">{`Unknown: ${element.type}`}</div>;
  }
}
