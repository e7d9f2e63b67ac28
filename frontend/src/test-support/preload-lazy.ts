import { MarkdownView } from '../components/markdown/LazyMarkdownView';

// The lazily loaded Markdown view is loaded before any test renders, so a test
// sees Markdown drawn at once, as a page does after its first use.
await MarkdownView.preload();
