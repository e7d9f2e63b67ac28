import { render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { readCard, titleFromBio } from './card-fields';
import { TelepathCard } from './TelepathCard';
import './register';

type Node = Record<string, unknown>;

const drawn = (node: Node) => {
  render(<TelepathCard node={node} />);
  const card = screen.getByTestId('telepath-card');
  return {
    card,
    layout: card.dataset.layout,
    title: within(card).getByTestId('card-title').textContent,
  };
};

describe('TelepathCard', () => {
  it.each<[string, Node, string, string]>([
    [
      'a bio alone gives a résumé titled by its leading words',
      { data: { bio: 'Mira Tensaw is an engineer' } },
      'resume',
      'Mira Tensaw',
    ],
    ['a one-word bio leaves the heading empty', { data: { bio: 'Mira' } }, 'resume', ''],
    [
      'the node itself serves as data when it has none',
      { bio: 'Ada Obi was the lead', experience: [] },
      'resume',
      'Ada Obi',
    ],
    [
      'a picture and a subtitle on the node give the profile',
      { image: '/p.png', subtitle: 'Designer', title: 'Noa' },
      'profile_top',
      'Noa',
    ],
    [
      'the same fields inside data only give the picture card',
      { data: { image: '/p.png', subtitle: 'Designer', title: 'Noa' } },
      'image_right',
      'Noa',
    ],
    [
      'the node lacking a field (empty, 0, false) takes it from data',
      { title: '', layout: 0, data: { title: 'From data', layout: 'offer' } },
      'offer',
      'From data',
    ],
    ['name stands in for a missing title', { name: 'Lena', layout: 'todo' }, 'todo', 'Lena'],
    [
      '"profile" is drawn as the résumé',
      { layout: 'profile', title: 'Kai', data: { role: 'Pilot' } },
      'profile',
      'Kai',
    ],
  ])('%s', (_name, node, layout, title) => {
    expect(drawn(node)).toMatchObject({ layout, title });
  });

  it.each([
    ['Mira Tensaw is an engineer', 'Mira Tensaw'],
    ['The engineer from Oslo', 'Profile'],
    ['Jon Ek', 'Jon Ek'],
    ['Jon', ''],
    ['Dr Amal Reyes WAS here', 'Dr Amal Reyes'],
  ])('derives the title of the bio %j as %j', (bio, title) => {
    expect(titleFromBio(bio)).toBe(title);
  });

  it('reads colours by the card rule: 0x drops the alpha byte, other text is CSS', () => {
    expect(readCard({ bgColor: '0xFFFFF2AC', textColor: 'teal' })).toMatchObject({
      background: '#FFF2AC',
      heading: 'teal',
    });
    expect(readCard({ bgColor: 12, textColor: '' })).toMatchObject({
      background: '#FFFFFF',
      heading: '#000000',
    });
    expect(readCard({ bgColor: 'red url(http://127.0.0.1:9/x)' })).toMatchObject({
      background: '#FFFFFF',
    });
    const { card } = drawn({ layout: 'image_right', title: 'T', bgColor: '0xFFFFF2AC' });
    expect(card.style.backgroundColor).toBe('rgb(255, 242, 172)');
  });

  it('lists the entries of a calendar card whose data is itself the list', () => {
    render(
      <TelepathCard
        node={{
          layout: 'calendar',
          title: 'Today',
          data: [
            { time: '09:00', text: 'Standup', color: '0xFF4CAF50' },
            { time: '13:00', text: 'Lunch' },
            'not an entry',
          ],
        }}
      />,
    );
    const entries = [...screen.getByTestId('agenda').querySelectorAll('li')];
    expect(entries.map((entry) => entry.textContent)).toEqual(['09:00Standup', '13:00Lunch']);
    const dots = screen.getAllByTestId('agenda-dot').map((dot) => dot.style.backgroundColor);
    expect(dots).toEqual(['rgb(76, 175, 80)', 'rgb(204, 204, 204)']);
  });

  it('shows only the last line of a flight subtitle, under the badge', () => {
    render(
      <TelepathCard
        node={{ layout: 'flight', title: 'LH 2024', subtitle: 'Gate B12\nBoarding 14:05' }}
      />,
    );
    expect(screen.getByTestId('flight-badge').textContent).toBe('Rescheduled');
    expect(screen.getByTestId('card-subtitle').textContent).toBe('Boarding 14:05');
  });

  it('shows an unknown layout by name with the whole node as JSON', () => {
    const node = { type: 'telepath_card', layout: 'hologram', data: { a: [1, 2] } };
    const { title } = drawn(node);
    expect(title).toBe('Card (layout: hologram)');
    expect(screen.getByTestId('card-json').textContent).toBe(JSON.stringify(node, null, 2));
  });

  it('draws a résumé with its sections, figures and links', () => {
    render(
      <TelepathCard
        node={{
          title: 'Mira Tensaw',
          data: {
            role: 'Engineer',
            location: 'Oslo',
            bio: 'Builds things.',
            stats: [{ label: 'Years', value: '12' }],
            tags: ['Rust', 'CAD'],
            experience: [{ title: 'Lead', duration: '2019–', company: 'Fjord' }],
            links: [{ url: 'https://example.test/mira', label: 'Site' }, { url: 'https://x.test' }],
          },
        }}
      />,
    );
    const sections = screen.getAllByTestId('resume-section').map((s) => s.dataset.section);
    expect(sections).toEqual(['About', 'Skills & Affiliations', 'Experience']);
    expect(screen.getByTestId('resume-stats').textContent).toBe('Years12');
    const links = screen.getAllByTestId('resume-link');
    expect(links.map((link) => link.textContent)).toEqual(['Site', 'https://x.test']);
    expect(screen.getByTestId('resume-no-picture')).toBeTruthy();
  });

  it('is registered under "telepath_card" for generated content', () => {
    render(
      <GeneratedContent
        data={{ components: [{ type: 'telepath_card', layout: 'offer', title: '20% off' }] }}
      />,
    );
    expect(screen.getByTestId('telepath-card').dataset.layout).toBe('offer');
  });
});
