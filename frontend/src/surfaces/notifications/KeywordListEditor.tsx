import { X } from 'lucide-react';
import { useState } from 'react';

export interface KeywordListEditorProps {
  title: string;
  /** The card's dot and the chips' tone. */
  color: string;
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
  const commit = () => {
    const keyword = keywordOf(text);
    setText('');
    if (keyword !== '' && !keywords.includes(keyword)) onChange([...keywords, keyword]);
  };

  return (
    <section
      data-testid="keyword-list"
      data-title={title}
      style={{
        background: '#fff',
        borderRadius: 16,
        padding: 16,
        boxShadow: '0 1px 3px rgba(0,0,0,0.06)',
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
      }}
    >
      <h4 style={{ margin: 0, display: 'flex', alignItems: 'center', gap: 8, fontSize: 14 }}>
        <span
          aria-hidden="true"
          style={{ width: 10, height: 10, borderRadius: '50%', background: color }}
        />
        {title}
      </h4>
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
        {keywords.length === 0 && <span style={{ fontSize: 12, color: '#8E8E93' }}>None yet</span>}
        {keywords.map((keyword) => (
          <span
            key={keyword}
            data-keyword={keyword}
            style={{
              display: 'inline-flex',
              alignItems: 'center',
              gap: 4,
              padding: '4px 8px 4px 10px',
              borderRadius: 999,
              fontSize: 12,
              background: `color-mix(in srgb, ${color} 14%, white)`,
              color: '#1D1D1F',
            }}
          >
            {keyword}
            <button
              type="button"
              title={`Remove "${keyword}"`}
              aria-label={`Remove "${keyword}"`}
              onClick={() => {
                onChange(keywords.filter((k) => k !== keyword));
              }}
              style={{
                border: 'none',
                background: 'transparent',
                padding: 0,
                display: 'flex',
                cursor: 'pointer',
              }}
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
        style={{
          border: '1px solid rgba(0,0,0,0.10)',
          borderRadius: 10,
          padding: '8px 10px',
          fontSize: 13,
          outline: 'none',
        }}
      />
    </section>
  );
}
