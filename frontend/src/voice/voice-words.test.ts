import { afterEach, describe, expect, it } from 'vitest';
import { getStateClient, type AgentEvent } from '../platform/state-client';
import { matchVoiceIntent } from './intents';
import { markdownToSpeech, splitSentences } from './speech-text';
import { isStopWord } from './stop-words';

describe('isStopWord', () => {
  it.each([
    ['Stop!', true],
    ['STOP.', true],
    ["that's enough", true],
    ['  Shut   up ', true],
    ['thats enough', true],
    ['that’s enough', false],
    ['stop please', false],
    ['', false],
  ])('%j → %s', (utterance, expected) => {
    expect(isStopWord(utterance)).toBe(expected);
  });
});

describe('matchVoiceIntent', () => {
  let stop: (() => void) | undefined;
  afterEach(() => stop?.());

  const commands = (utterance: string) => {
    const seen: AgentEvent[] = [];
    stop = getStateClient().onEvent((event) => seen.push(event));
    const intent = matchVoiceIntent(utterance);
    stop();
    return { spoken: intent?.spoken ?? null, payloads: seen.map((e) => [e.type, e.payload]) };
  };
  const command = (action: string, surface: string, params = {}) => [
    'UI_COMMAND',
    { action, surface, params },
  ];

  it.each([
    ['Open the terminal.', 'Opening the terminal.', command('open', 'terminal')],
    ['hide my files', 'Closing File Explorer.', command('close', 'fileExplorer')],
    ['toggle control center', 'Toggling Control Center.', command('toggle', 'controlCenter')],
    ['close preview', 'Closing the preview.', command('close', 'filePreview')],
    ['LAUNCH Tarni chat!', 'Opening Reved Evev.', command('open', 'revedEvev')],
    ['open settings', 'Opening Settings.', command('open', 'agentsDashboard', { tab: 'settings' })],
    ['open agents dashboard', 'Opening the Agents dashboard.', command('open', 'agentsDashboard')],
  ])('%j says %j and raises its command', (utterance, spoken, payload) => {
    expect(commands(utterance)).toEqual({ spoken, payloads: [payload] });
  });

  it.each(['open terminal please', 'open preview', 'toggle the preview', 'open', 'what is up'])(
    '%j is no intent and raises nothing',
    (utterance) => {
      expect(commands(utterance)).toEqual({ spoken: null, payloads: [] });
    },
  );
});

describe('splitSentences', () => {
  it.each([
    [
      'Hi. Ok. This is a longer sentence here. And more',
      ['Hi. Ok. This is a longer sentence here.'],
      'And more',
    ],
    ['Hello there.', [], 'Hello there.'],
    ['Short. Also short. ', [], 'Short. Also short. '],
    [
      'Note: the first part is long enough.   Then',
      ['Note: the first part is long enough.'],
      'Then',
    ],
  ])('%j', (text, sentences, rest) => {
    expect(splitSentences(text)).toEqual({ sentences, rest });
  });

  it('counts a short group towards the next and keeps it with the rest', () => {
    expect(splitSentences('One. Two. Three', 5)).toEqual({
      sentences: ['One. Two.'],
      rest: 'Three',
    });
    expect(splitSentences('One. Two', 100)).toEqual({ sentences: [], rest: 'One. Two' });
  });
});

describe('markdownToSpeech', () => {
  it.each([
    ['This is **bold** text', 'This is bold text'],
    ['See [the docs](https://a.test/x) now', 'See the docs now'],
    ['Run `make build` first', 'Run make build first'],
    ['Before\n| a | b |\n|---|---|\nAfter', 'Before After'],
    ['Look:\n```js\nconst x = 1;\n```\nDone', 'Look: Done'],
    ['Open ```never closed', 'Open'],
    ['## Title\n- one\n* two\n![pic](p.png) end', 'Title one two end'],
    ['_a_ and ~~b~~ and ***c***', 'a and b and c'],
  ])('%j → %j', (text, spoken) => {
    expect(markdownToSpeech(text)).toBe(spoken);
  });
});
