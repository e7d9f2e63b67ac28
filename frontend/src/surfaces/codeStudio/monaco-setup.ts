import { loader } from '@monaco-editor/react';
import * as monaco from 'monaco-editor';
import EditorWorker from 'monaco-editor/editor/editor.worker?worker';
import CssWorker from 'monaco-editor/language/css/css.worker?worker';
import HtmlWorker from 'monaco-editor/language/html/html.worker?worker';
import JsonWorker from 'monaco-editor/language/json/json.worker?worker';
import TsWorker from 'monaco-editor/language/typescript/ts.worker?worker';

// The editor runs from the copy bundled with the studio, never one fetched from elsewhere, and
// its language workers are files of the application's own store under /assets/.
const WORKERS: Readonly<Record<string, new () => Worker>> = {
  json: JsonWorker,
  css: CssWorker,
  scss: CssWorker,
  less: CssWorker,
  html: HtmlWorker,
  handlebars: HtmlWorker,
  razor: HtmlWorker,
  typescript: TsWorker,
  javascript: TsWorker,
};

self.MonacoEnvironment = {
  getWorker(_workerId: string, label: string) {
    const Made = Object.hasOwn(WORKERS, label) ? (WORKERS[label] ?? EditorWorker) : EditorWorker;
    return new Made();
  },
};

loader.config({ monaco });

export { monaco };
