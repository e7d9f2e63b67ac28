import { Briefcase, Link as LinkIcon, MapPin, User } from 'lucide-react';
import type { CSSProperties, ReactNode } from 'react';
import { hiddenScrollbar } from '../../ui/text-styles';
import type { CardFields, ResumeLink } from './card-fields';
import { ResumeLinkButton } from './ResumeLinkButton';

const RESUME_HEIGHT = 600; // px
const PICTURE_SIZE = 150; // px
const SMALL_SHADOW = '0 1px 3px rgba(0,0,0,0.08)';

const sectionHeading: CSSProperties = {
  fontSize: 12,
  fontWeight: 700,
  color: '#94A3B8',
  textTransform: 'uppercase',
  letterSpacing: 1,
  marginBottom: 12,
  display: 'flex',
  alignItems: 'center',
  gap: 6,
};

function Section({
  name,
  icon,
  children,
}: {
  name: string;
  icon?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section data-testid="resume-section" data-section={name}>
      <div style={sectionHeading}>
        {icon}
        {name}
      </div>
      {children}
    </section>
  );
}

function Links({ links }: { links: ResumeLink[] }) {
  return (
    <div
      style={{
        display: 'flex',
        flexWrap: 'wrap',
        gap: 16,
        marginTop: 12,
        fontSize: 13,
        color: '#005DAA',
      }}
    >
      {links.map((link, index) => (
        // Links come as a plain list; the same address may well appear twice.
        <ResumeLinkButton key={index} url={link.url}>
          <LinkIcon size={12} aria-hidden="true" />
          {link.label || link.url}
        </ResumeLinkButton>
      ))}
    </div>
  );
}

function Header({ card }: { card: CardFields }) {
  return (
    <div
      style={{
        padding: 24,
        background: 'linear-gradient(to bottom right, #F8FAFC, #F1F5F9)',
        borderBottom: '1px solid #E2E8F0',
        display: 'flex',
        flexDirection: 'row',
        alignItems: 'center',
        flexShrink: 0,
      }}
    >
      {card.image !== '' ? (
        <img
          src={card.image}
          alt=""
          draggable={false}
          style={{
            width: PICTURE_SIZE,
            height: PICTURE_SIZE,
            borderRadius: 16,
            objectFit: 'cover',
            boxShadow: SMALL_SHADOW,
            flexShrink: 0,
          }}
        />
      ) : (
        <div
          data-testid="resume-no-picture"
          style={{
            width: PICTURE_SIZE,
            height: PICTURE_SIZE,
            borderRadius: 16,
            background: '#E2E8F0',
            color: '#94A3B8',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            flexShrink: 0,
          }}
        >
          <User size={60} aria-hidden="true" />
        </div>
      )}
      <div style={{ marginLeft: 24, display: 'flex', flexDirection: 'column', minWidth: 0 }}>
        <div
          data-testid="card-title"
          style={{ fontSize: 26, fontWeight: 700, color: '#1E293B', overflowWrap: 'anywhere' }}
        >
          {card.title}
        </div>
        {card.role !== '' && (
          <div style={{ fontSize: 16, fontWeight: 600, color: '#005DAA', marginTop: 6 }}>
            {card.role}
          </div>
        )}
        {card.location !== '' && (
          <div
            style={{
              fontSize: 14,
              color: '#64748B',
              marginTop: 8,
              display: 'flex',
              alignItems: 'center',
              gap: 4,
            }}
          >
            <MapPin size={14} aria-hidden="true" />
            {card.location}
          </div>
        )}
        {card.links.length > 0 && <Links links={card.links} />}
      </div>
    </div>
  );
}

function StatBoxes({ card }: { card: CardFields }) {
  return (
    <div data-testid="resume-stats" style={{ display: 'flex', gap: 12 }}>
      {card.stats.map((stat, index) => (
        // Stats come as a plain list, drawn afresh from the node.
        <div
          key={index}
          style={{
            flex: 1,
            background: '#FFFFFF',
            borderRadius: 12,
            border: '1px solid #E2E8F0',
            padding: 16,
            boxShadow: SMALL_SHADOW,
            minWidth: 0,
          }}
        >
          <div
            style={{ fontSize: 11, fontWeight: 700, color: '#94A3B8', textTransform: 'uppercase' }}
          >
            {stat.label}
          </div>
          <div style={{ fontSize: 15, fontWeight: 700, color: '#0F172A' }}>{stat.value}</div>
        </div>
      ))}
    </div>
  );
}

function Tags({ tags }: { tags: string[] }) {
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
      {tags.map((tag, index) => (
        <span
          // Tags may repeat; their place is their identity.
          key={index}
          style={{
            padding: '6px 12px',
            background: '#FFFFFF',
            border: '1px solid #BFDBFE',
            borderRadius: 9999,
            color: '#2563EB',
            fontSize: 13,
            fontWeight: 500,
          }}
        >
          {tag}
        </span>
      ))}
    </div>
  );
}

function Experience({ card }: { card: CardFields }) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
      {card.experience.map((job, index) => (
        // Entries come as a plain list, drawn afresh from the node.
        <div key={index} style={{ borderLeft: '2px solid #E2E8F0', paddingLeft: 12 }}>
          <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
            <span style={{ fontSize: 14, fontWeight: 700, color: '#1E293B' }}>{job.title}</span>
            {job.duration !== '' && (
              <span
                style={{
                  marginLeft: 'auto',
                  fontSize: 11,
                  fontWeight: 500,
                  color: '#64748B',
                  background: '#F8FAFC',
                  padding: '2px 8px',
                  borderRadius: 4,
                  whiteSpace: 'nowrap',
                }}
              >
                {job.duration}
              </span>
            )}
          </div>
          <div style={{ fontSize: 13, fontWeight: 600, color: '#2563EB' }}>{job.company}</div>
          {job.description !== '' && (
            <div style={{ fontSize: 13, color: '#475569', marginTop: 6 }}>{job.description}</div>
          )}
        </div>
      ))}
    </div>
  );
}

/** A person's résumé: header with picture, role, place and links; about, figures, skills, jobs. */
export function ResumeCard({ card }: { card: CardFields }) {
  return (
    <div
      data-testid="telepath-card"
      data-layout={card.layout}
      style={{
        height: RESUME_HEIGHT,
        background: '#FFFFFF',
        borderRadius: 24,
        boxShadow: '0 10px 20px rgba(0,0,0,0.05)',
        overflow: 'hidden',
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      <Header card={card} />
      <div
        style={{
          padding: 24,
          display: 'flex',
          flexDirection: 'column',
          gap: 24,
          overflowY: 'auto',
          minHeight: 0,
          flex: 1,
          ...hiddenScrollbar,
        }}
      >
        {card.bio !== '' && (
          <Section name="About">
            <p style={{ margin: 0, fontSize: 14, lineHeight: 1.6, color: '#475569' }}>{card.bio}</p>
          </Section>
        )}
        {card.stats.length > 0 && <StatBoxes card={card} />}
        {card.tags.length > 0 && (
          <Section name="Skills & Affiliations">
            <Tags tags={card.tags} />
          </Section>
        )}
        {card.experience.length > 0 && (
          <Section name="Experience" icon={<Briefcase size={14} aria-hidden="true" />}>
            <Experience card={card} />
          </Section>
        )}
      </div>
    </div>
  );
}
