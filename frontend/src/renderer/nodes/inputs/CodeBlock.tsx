import { useState } from 'react';
import { clipboardWrite } from '../../../platform/clipboard';
import { stopAtControl } from '../../ui-action';
import { sendControlAction } from './control-action';
import type { ControlProps } from './control-props';
import { controlWidth } from './look';
import { pick, textOf } from './node-fields';
import { useControlTimer } from './useControlTimer';

/** ms that "Copied!" stays after a copy. */
export const COPIED_MS = 2000;
const MONO = "[font-family:ui-monospace,'DejaVu_Sans_Mono',Menlo,Consolas,monospace]";

/** Unhighlighted code under a header of its language and a "Copy" button. */
export function CodeBlock({ node, widgetId }: ControlProps) {
  const code = textOf(pick(node, 'code', 'content', 'value'));
  const [copied, setCopied] = useState(false);
  const restart = useControlTimer();

  const copy = () => {
    // A clipboard that refuses still counts as a copy for the user and the agent.
    clipboardWrite(code).catch(() => undefined);
    setCopied(true);
    restart(() => {
      setCopied(false);
    }, COPIED_MS);
    sendControlAction(node, widgetId, 'code_copied');
  };

  return (
    <div
      data-control="code_block"
      onClick={stopAtControl}
      className="box-border h-fit overflow-hidden rounded-sm border border-[#D0D7DE] bg-[#F6F8FA]"
      style={{ width: controlWidth(node) }}
    >
      <div className="flex items-center justify-between border-b border-b-[#D0D7DE] bg-[#EFF2F5] px-3 py-1.5">
        <span className={`${MONO} text-[11px] text-[#57606A]`}>
          {textOf(node.language, 'text')}
        </span>
        <button
          type="button"
          data-part="copy"
          onClick={copy}
          className="cursor-pointer border-none bg-transparent p-0 text-[11px] text-[#57606A]"
        >
          {copied ? 'Copied!' : 'Copy'}
        </button>
      </div>
      <pre className={`${MONO} m-0 overflow-x-auto p-3 text-[13px] text-[#1F2328]`}>
        <code>{code}</code>
      </pre>
    </div>
  );
}
