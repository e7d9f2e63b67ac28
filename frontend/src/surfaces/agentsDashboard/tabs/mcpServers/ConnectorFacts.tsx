import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';
import { clipboardWrite } from '../../../../platform/clipboard';
import { connectorTarget, type CatalogEntry } from './catalog';

/** How long the copy button shows its check after a copy. */
export const COPIED_MS = 1_200;

export interface ConnectorFactsProps {
  entry: CatalogEntry;
  onOpen: (url: string) => void;
}

function LinkButton({
  url,
  label,
  onOpen,
}: {
  url: string;
  label: string;
  onOpen: (url: string) => void;
}) {
  return (
    <button
      type="button"
      onClick={() => {
        onOpen(url);
      }}
      className="cursor-pointer border-none bg-transparent p-0 text-left text-[13px] font-semibold text-blue"
    >
      {label}
    </button>
  );
}

/** The "Details" of a connector: author, capabilities, its address or command with a copy, and links. */
export function ConnectorFacts({ entry, onOpen }: ConnectorFactsProps) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => {
      setCopied(false);
    }, COPIED_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [copied]);
  const remote = entry.transport === 'http';
  const target = connectorTarget(entry);
  const more = (
    [
      ['docs', 'Documentation'],
      ['support', 'Support'],
      ['privacy', 'Privacy Policy'],
    ] as const
  ).filter(([key]) => entry.links[key]);
  const author = entry.links.author;
  return (
    <section aria-label="Details" className="flex flex-col gap-2">
      <h4 className="m-0 text-[13px] font-bold text-ink">Details</h4>
      <dl className="m-0 grid grid-cols-[160px_1fr] gap-x-4 gap-y-2 text-[13px]">
        <dt className="text-grey">Author</dt>
        <dd className="m-0 text-ink">
          {author ? (
            <LinkButton url={author} label={entry.developer ?? author} onOpen={onOpen} />
          ) : (
            (entry.developer ?? '')
          )}
        </dd>
        <dt className="text-grey">Capabilities</dt>
        <dd className="m-0 text-ink">{entry.capabilities ?? (remote ? 'Interactive' : 'Local')}</dd>
        <dt className="text-grey">{remote ? 'Connector URL' : 'Command'}</dt>
        <dd className="m-0 flex min-w-0 items-center gap-2 text-ink">
          <code className="truncate font-mono text-xs">{target}</code>
          <button
            type="button"
            title="Copy"
            aria-label="Copy"
            onClick={() => {
              clipboardWrite(target).then(
                () => {
                  setCopied(true);
                },
                (error: unknown) => {
                  console.error('[McpDirectory] copy failed:', error);
                },
              );
            }}
            className="flex h-6 w-6 shrink-0 cursor-pointer items-center justify-center rounded-sm border-none bg-transparent text-grey hover:bg-black/5"
          >
            {copied ? (
              <Check size={13} aria-label="copied" />
            ) : (
              <Copy size={13} aria-hidden="true" />
            )}
          </button>
        </dd>
        {more.length > 0 && (
          <>
            <dt className="text-grey">More info</dt>
            <dd className="m-0 flex flex-wrap gap-3">
              {more.map(([key, label]) => (
                <LinkButton key={key} url={entry.links[key] ?? ''} label={label} onOpen={onOpen} />
              ))}
            </dd>
          </>
        )}
      </dl>
    </section>
  );
}
