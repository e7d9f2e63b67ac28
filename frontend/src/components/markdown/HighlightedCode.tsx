import { useMemo, type ReactNode } from 'react';
import { DARK_BLOCK, tokenColor } from './code-theme';
import { useHighlighter } from './highlighter';
import './markdown.css';

// The highlighter's tree: spans with class names around text.
interface TreeNode {
  type: string;
  value?: string;
  properties?: { className?: unknown };
  children?: TreeNode[];
}

function classesOf(node: TreeNode): string[] {
  const names = node.properties?.className;
  return Array.isArray(names) ? names.filter((n): n is string => typeof n === 'string') : [];
}

function toElements(nodes: readonly TreeNode[]): ReactNode[] {
  return nodes.map((node, index) => {
    if (node.type === 'text') {
      return node.value ?? '';
    }
    if (node.type !== 'element') {
      return null;
    }
    const classes = classesOf(node);
    const color = tokenColor(classes);
    return (
      // A token's place among its siblings is its identity; the tree is made afresh per text.
      <span key={index} className={classes.join(' ')} style={color ? { color } : undefined}>
        {toElements(node.children ?? [])}
      </span>
    );
  });
}

export interface HighlightedCodeProps {
  language: string;
  code: string;
}

/**
 * A code block that names its language, in the dark theme: highlighted once
 * the highlighter has loaded and knows the language, plain text before that
 * (and for a language it does not know).
 */
export function HighlightedCode({ language, code }: HighlightedCodeProps) {
  const highlighter = useHighlighter();
  const tokens = useMemo(() => {
    if (!highlighter?.registered(language)) {
      return undefined;
    }
    return toElements(highlighter.highlight(code, language).children);
  }, [highlighter, language, code]);
  return (
    <pre className="devodiz-code-dark" data-language={language} style={DARK_BLOCK}>
      <code>{tokens ?? code}</code>
    </pre>
  );
}
