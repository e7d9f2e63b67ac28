// Telepath cards and the weather card in the real shell: one SPAWN_UI with a card of every
// layout, a résumé and a weather card (its answer scripted on the agent's socket), drawn by
// WebKit and kept as build/artifacts/telepath-cards.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

// Pictures inline, so the cards show images without any server.
const picture = (background, shape) =>
  `data:image/svg+xml,${encodeURIComponent(
    `<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120" viewBox="0 0 160 120">` +
      `<rect width="160" height="120" fill="${background}"/>${shape}</svg>`,
  )}`;
const SUN = picture('#FDE68A', '<circle cx="80" cy="60" r="30" fill="#F59E0B"/>');
const FACE = picture('#CBD5E1', '<circle cx="80" cy="48" r="22" fill="#64748B"/>');

const CARDS = [
  {
    type: 'telepath_card',
    layout: 'image_right',
    title: 'Your solar panels made 14 kWh today',
    subtitle: 'That is 20% above the weekly average.',
    image: SUN,
    bgColor: '0xFFFFF2AC',
  },
  {
    type: 'telepath_card',
    layout: 'calendar',
    title: 'Today',
    data: [
      { time: '09:30', text: 'Standup', color: '0xFF4CAF50' },
      { time: '13:00', text: 'Lunch with Sarah', color: '0xFF00BCD4' },
      { time: '16:00', text: 'All hands' },
    ],
  },
  {
    type: 'telepath_card',
    layout: 'offer',
    title: '30% off',
    subtitle: 'Trail shoes, this week only',
    image: SUN,
    bgColor: '#E0F2FE',
  },
  {
    type: 'telepath_card',
    layout: 'flight',
    title: 'LH 2024 to Oslo',
    subtitle: 'Gate B12\nBoarding now 14:05',
    bgColor: '#E3F2FD',
  },
  { type: 'telepath_card', layout: 'profile_cover', title: 'Noa Berg', image: FACE },
  { type: 'telepath_card', title: 'Ines Duarte', subtitle: 'Product designer', image: FACE },
  { type: 'telepath_card', layout: 'hologram', title: 'Unknown', data: { note: 'as JSON' } },
  {
    type: 'telepath_card',
    // Two grid columns: a résumé's header needs more than one.
    colSpan: 2,
    data: {
      bio: 'Mira Tensaw is an engineer who builds quiet machines.',
      role: 'Staff engineer',
      location: 'Oslo, Norway',
      links: [{ url: 'https://example.test/mira', label: 'Portfolio' }],
      stats: [
        { label: 'Years', value: '12' },
        { label: 'Patents', value: '4' },
      ],
      tags: ['Robotics', 'Acoustics'],
      experience: [{ title: 'Lead', duration: '2019 – now', company: 'Fjord Works' }],
    },
  },
  { type: 'weather', city: 'Oslo' },
];
const LAYOUTS = [
  'image_right',
  'calendar',
  'offer',
  'flight',
  'profile_cover',
  'profile_top',
  'hologram',
  'resume',
];

describe('telepath cards in the real shell', { timeout: 240_000 }, () => {
  let desktop;

  before(async () => {
    desktop = await startRealDesktop('telepath-shell');
  });

  after(async () => {
    await desktop?.stop();
  });

  it('draws a card of every layout, a résumé and the weather of Oslo', async () => {
    const { agent, session } = desktop;
    await agent.route({
      method: 'GET',
      path: '/api/widget/weather?city=Oslo',
      json: { temperature: 21, weathercode: 2, city: 'Oslo' },
    });
    await waitFor(async () => (await agent.state()).event_streams > 0, {
      what: "the shell's event stream",
    });
    await agent.emit('SPAWN_UI', { query: 'briefing', components: CARDS });
    const drawn = await waitFor(
      () =>
        session.exec(() => {
          const cards = [...document.querySelectorAll('[data-testid="telepath-card"]')];
          const weather = document.querySelector('[data-testid="weather-card"]');
          if (cards.length < 8 || weather?.dataset.state !== 'data') return null;
          return {
            layouts: cards.map((card) => card.dataset.layout),
            weather: weather.textContent,
          };
        }),
      { timeout: 20_000, what: 'the cards and the weather' },
    );
    assert.deepEqual(drawn, { layouts: LAYOUTS, weather: 'OsloCurrent21°' });
    const asked = (await agent.requestsTo('/api/widget/weather')).map((r) => r.target);
    assert.deepEqual(asked, ['/api/widget/weather?city=Oslo']);
    // The frames glide to their places before the picture is taken.
    await new Promise((resolve) => setTimeout(resolve, 1_500));
    await desktop.screenshot('telepath-cards.png');
  });
});
