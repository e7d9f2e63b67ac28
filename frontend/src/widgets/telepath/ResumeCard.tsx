import { Briefcase, Link as LinkIcon, MapPin, User } from 'lucide-react';
import type { ReactNode } from 'react';
import type { CardFields, ResumeLink } from './card-fields';
import { ResumeLinkButton } from './ResumeLinkButton';

const SMALL_SHADOW = 'shadow-[0_1px_3px_rgba(0,0,0,0.08)]';
// The picture, or its stand-in, is a 150 px square.
const PICTURE = 'h-[150px] w-[150px] shrink-0 rounded-lg';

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
      <div className="mb-3 flex items-center gap-1.5 text-[12px] font-bold tracking-[1px] text-[#94A3B8] uppercase">
        {icon}
        {name}
      </div>
      {children}
    </section>
  );
}

function Links({ links }: { links: ResumeLink[] }) {
  return (
    <div className="mt-3 flex flex-wrap gap-4 text-[13px] text-[#005DAA]">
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
    // The gradient mixes in sRGB, as the desktop's others do.
    <div className="flex shrink-0 flex-row items-center border-b border-[#E2E8F0] bg-[linear-gradient(to_bottom_right,#F8FAFC,#F1F5F9)] p-6">
      {card.image !== '' ? (
        <img
          src={card.image}
          alt=""
          draggable={false}
          className={`${PICTURE} object-cover ${SMALL_SHADOW}`}
        />
      ) : (
        <div
          data-testid="resume-no-picture"
          className={`${PICTURE} flex items-center justify-center bg-[#E2E8F0] text-[#94A3B8]`}
        >
          <User size={60} aria-hidden="true" />
        </div>
      )}
      <div className="ml-6 flex min-w-0 flex-col">
        <div
          data-testid="card-title"
          className="text-[26px] font-bold wrap-anywhere text-[#1E293B]"
        >
          {card.title}
        </div>
        {card.role !== '' && (
          <div className="mt-1.5 text-[16px] font-semibold text-[#005DAA]">{card.role}</div>
        )}
        {card.location !== '' && (
          <div className="mt-2 flex items-center gap-1 text-[14px] text-[#64748B]">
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
    <div data-testid="resume-stats" className="flex gap-3">
      {card.stats.map((stat, index) => (
        // Stats come as a plain list, drawn afresh from the node.
        <div
          key={index}
          className={`min-w-0 flex-1 rounded-md border border-[#E2E8F0] bg-white p-4 ${SMALL_SHADOW}`}
        >
          <div className="text-[11px] font-bold text-[#94A3B8] uppercase">{stat.label}</div>
          <div className="text-[15px] font-bold text-[#0F172A]">{stat.value}</div>
        </div>
      ))}
    </div>
  );
}

function Tags({ tags }: { tags: string[] }) {
  return (
    <div className="flex flex-wrap gap-2">
      {tags.map((tag, index) => (
        <span
          // Tags may repeat; their place is their identity.
          key={index}
          className="rounded-full border border-[#BFDBFE] bg-white px-3 py-1.5 text-[13px] font-medium text-[#2563EB]"
        >
          {tag}
        </span>
      ))}
    </div>
  );
}

function Experience({ card }: { card: CardFields }) {
  return (
    <div className="flex flex-col gap-4">
      {card.experience.map((job, index) => (
        // Entries come as a plain list, drawn afresh from the node.
        <div key={index} className="border-l-2 border-[#E2E8F0] pl-3">
          <div className="flex items-center gap-2">
            <span className="text-[14px] font-bold text-[#1E293B]">{job.title}</span>
            {job.duration !== '' && (
              <span className="ml-auto rounded-[4px] bg-[#F8FAFC] px-2 py-0.5 text-[11px] font-medium whitespace-nowrap text-[#64748B]">
                {job.duration}
              </span>
            )}
          </div>
          <div className="text-[13px] font-semibold text-[#2563EB]">{job.company}</div>
          {job.description !== '' && (
            <div className="mt-1.5 text-[13px] text-[#475569]">{job.description}</div>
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
      className="flex h-[600px] flex-col overflow-hidden rounded-xl bg-white shadow-[0_10px_20px_rgba(0,0,0,0.05)]"
    >
      <Header card={card} />
      <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-6 [scrollbar-width:none]">
        {card.bio !== '' && (
          <Section name="About">
            <p className="m-0 text-[14px] leading-[1.6] text-[#475569]">{card.bio}</p>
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
