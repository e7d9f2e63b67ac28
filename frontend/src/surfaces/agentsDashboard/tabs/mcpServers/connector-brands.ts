import {
  Bug,
  Calendar,
  Cloud,
  Contact,
  CreditCard,
  GitBranch,
  Globe,
  HardDrive,
  Hash,
  ListChecks,
  Mail,
  MessageCircle,
  MessagesSquare,
  Mountain,
  NotebookPen,
  Orbit,
  Palette,
  Slash,
  Square,
  Table,
  Triangle,
  Video,
  Wallet,
  type LucideIcon,
} from 'lucide-react';

/** A connector with a mark of its own: the mark drawn in the brand's colour. */
export interface ConnectorBrand {
  color: string;
  mark: LucideIcon;
}

// The services' own logos are theirs; each is stood for by a plain mark in its colour.
export const connectorBrands: Readonly<Record<string, ConnectorBrand>> = Object.freeze({
  canva: { color: '#00C4CC', mark: Palette },
  notion: { color: '#000000', mark: NotebookPen },
  linear: { color: '#5E6AD2', mark: Slash },
  sentry: { color: '#362D59', mark: Bug },
  asana: { color: '#F06A6A', mark: ListChecks },
  atlassian: { color: '#0052CC', mark: Mountain },
  stripe: { color: '#635BFF', mark: CreditCard },
  github: { color: '#181717', mark: GitBranch },
  slack: { color: '#4A154B', mark: Hash },
  vercel: { color: '#000000', mark: Triangle },
  intercom: { color: '#1F8DED', mark: MessagesSquare },
  cloudflare: { color: '#F38020', mark: Cloud },
  square: { color: '#3E4348', mark: Square },
  paypal: { color: '#002991', mark: Wallet },
  webflow: { color: '#146EF5', mark: Globe },
  gmail: { color: '#EA4335', mark: Mail },
  google_drive: { color: '#4285F4', mark: HardDrive },
  google_calendar: { color: '#4285F4', mark: Calendar },
  google_chat: { color: '#34A853', mark: MessageCircle },
  google_contacts: { color: '#4285F4', mark: Contact },
  hubspot: { color: '#FF7A59', mark: Orbit },
  zoom: { color: '#0B5CFF', mark: Video },
  airtable: { color: '#18BFFF', mark: Table },
});

/** The brand of `id`, if it has one (an own property only: "constructor" is no brand). */
export const brandOf = (id: string): ConnectorBrand | undefined =>
  Object.hasOwn(connectorBrands, id) ? connectorBrands[id] : undefined;
