import { X } from 'lucide-react';
import { useState } from 'react';
import { CARD } from './tab-looks';

// Each tone's dot, and its chips: the tone at 14 % over white, mixed in sRGB.
const TONES = {
  red: ['bg-red', 'bg-[color-mix(in_srgb,#FF3B30_14%,white)]'],
  orange: ['bg-orange', 'bg-[color-mix(in_srgb,#FF9500_14%,white)]'],
  grey: ['bg-grey', 'bg-[color-mix(in_srgb,#8E8E93_14%,white)]'],
} as const;

export interface KeywordListEditorProps {
  title: string;
  /** The tone of the card's dot and its chips. */
  color: keyof typeof TONES;
  keywords: readonly string[];
  onChange: (keywords: string[]) => void;
  placeholder?: string;
}

/** The word a typed entry stands for: trimmed and in lower case. */
export const keywordOf = (text: string): string => text.trim().toLowerCase();

/** One keyword list of the rules: chips with remove buttons and an input that adds one. */
export function KeywordListEditor({
  title,
  color,
  keywords,
  onChange,
  placeholder = 'Add keyword, press Enter…',
}: KeywordListEditorProps) {
  const [text, setText] = useState('');
  const [dot, chip] = TONES[color];
  const commit = () => {
    const keyword = keywordOf(text);
    setText('');
    if (keyword !== '' && !keywords.includes(keyword)) onChange([...keywords, keyword]);
  };

  return (
    <section
      data-testid="keyword-list"
      data-title={title}
      className={`${CARD} flex flex-col gap-3 p-4`}
    >
      <h4 className="m-0 flex items-center gap-2 text-[14px]">
        <span aria-hidden="true" className={`size-2.5 rounded-full ${dot}`} />
        {title}
      </h4>
      <div className="flex flex-wrap gap-1.5">
        {keywords.length === 0 && <span className="text-[12px] text-grey">None yet</span>}
        {keywords.map((keyword) => (
          <span
            key={keyword}
            data-keyword={keyword}
            className={`inline-flex items-center gap-1 rounded-full py-1 pr-2 pl-2.5 text-[12px] text-ink ${chip}`}
          >
            {keyword}
            <button
              type="button"
              title={`Remove "${keyword}"`}
              aria-label={`Remove "${keyword}"`}
              onClick={() => {
                onChange(keywords.filter((k) => k !== keyword));
              }}
              className="flex cursor-pointer border-none bg-transparent p-0"
            >
              <X size={12} aria-hidden="true" />
            </button>
          </span>
        ))}
      </div>
      <input
        value={text}
        placeholder={placeholder}
        onChange={(event) => {
          setText(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') commit();
        }}
        onBlur={commit}
        className="rounded-[10px] border border-[rgba(0,0,0,0.10)] px-2.5 py-2 text-[13px] outline-none"
      />
    </section>
  );
}
