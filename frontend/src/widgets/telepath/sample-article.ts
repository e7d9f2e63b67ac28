import thumbnail from './sample-thumbnail.svg';

/** The news item the reading view shows when its node names no article of its own. */
export const SAMPLE_ARTICLE = Object.freeze({
  title: 'Small models, local minds: assistants move onto the device',
  imageUrl: thumbnail,
  source: 'Desktop Digest',
  body: [
    '<p>Assistants that once needed a data centre now answer from the machine on your desk. ',
    'Smaller language models, tuned for one job each, read your notes, draft replies and ',
    'summarise the day without sending a word elsewhere.</p>',
    '<h3>Why it matters</h3>',
    '<ul><li><strong>Privacy:</strong> mail and files stay where they are.</li>',
    '<li><strong>Speed:</strong> no round trip, so answers arrive as you type.</li>',
    '<li><strong>Reliability:</strong> the assistant keeps working offline.</li></ul>',
    '<p>The trade-off is breadth: a local model knows less of the world, so the best ',
    'desktops mix the two, asking the network only when the question needs it.</p>',
  ].join(''),
});
