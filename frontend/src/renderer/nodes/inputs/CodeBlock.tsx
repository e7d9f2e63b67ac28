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
const MONO = "ui-monospace, 'DejaVu Sans Mono', Menlo, Consolas, monospace";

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
      style={{
        boxSizing: 'border-box',
        width: controlWidth(node),
        height: 'fit-content',
        background: '#F6F8FA',
        border: '1px solid #D0D7DE',
        borderRadius: 8,
        overflow: 'hidden',
      }}
    >
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'center',
          padding: '6px 12px',
          background: '#EFF2F5',
          borderBottom: '1px solid #D0D7DE',
        }}
      >
        <span style={{ fontSize: 11, fontFamily: MONO, color: '#57606A' }}>
          {textOf(node.language, 'text')}
        </span>
        <button
          type="button"
          data-part="copy"
          onClick={copy}
          style={{
            fontSize: 11,
            color: '#57606A',
            background: 'transparent',
            border: 'none',
            cursor: 'pointer',
            padding: 0,
          }}
        >
          {copied ? 'Copied!' : 'Copy'}
        </button>
      </div>
      <pre
        style={{
          margin: 0,
          padding: 12,
          fontSize: 13,
          fontFamily: MONO,
          color: '#1F2328',
          overflowX: 'auto',
        }}
      >
        <code>{code}</code>
      </pre>
    </div>
  );
}
