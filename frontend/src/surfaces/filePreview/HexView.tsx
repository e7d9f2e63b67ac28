import { hexLines } from './text-formats';

export function HexView({ bytes }: { bytes: Uint8Array }) {
  return (
    <div className="h-full overflow-auto bg-surface-grey p-4" data-testid="preview-hex">
      <div className="mb-2 text-[13px] text-grey">
        Binary file · showing first {bytes.length} bytes
      </div>
      <pre className="m-0 font-mono text-[13px] leading-5 whitespace-pre text-ink">
        {hexLines(bytes).join('\n')}
      </pre>
    </div>
  );
}
