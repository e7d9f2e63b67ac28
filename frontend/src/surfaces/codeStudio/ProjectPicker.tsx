import { Folder, FolderOpen, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { CloseButton } from '../../ui/CloseButton';
import { isInApp } from '../../platform/bridge';
import { pickFolder } from '../../platform/dialogs';
import { codeApi, errorOf, isOk } from './code-api';
import { localDate, projectRows, relativeTime, type ProjectRow } from './project-rows';
import { openSession, type ProjectTarget, type StudioSession } from './session-link';
import { StudioLogo } from './StudioLogo';

export interface ProjectPickerProps {
  onOpened: (session: StudioSession) => void;
  onClose: () => void;
}

const UNREACHABLE = 'Agent unreachable — is the backend running?';

type Listing = { state: 'loading' } | { state: 'ready'; rows: ProjectRow[] } | { state: 'failed' };

function Row({ row, onOpen }: { row: ProjectRow; onOpen: () => void }) {
  const age = relativeTime(row.lastTs) || localDate(row.mtime);
  return (
    <button
      type="button"
      data-testid="project-row"
      data-path={row.path}
      className="flex w-full items-center gap-3 rounded-[10px] px-3 py-2 text-left hover:bg-black/5"
      onClick={onOpen}
    >
      <Folder size={16} className="shrink-0 text-[#4ea0ff]" />
      <span className="min-w-0 flex-1">
        <span className="flex items-baseline gap-2">
          <span className="truncate text-[13px] font-semibold">{row.title ?? row.name}</span>
          {row.title !== undefined && (
            <span className="truncate text-[11px] text-black/45">{row.name}</span>
          )}
        </span>
        {row.lastText !== undefined && (
          <span className="block truncate text-[12px] text-black/55">{row.lastText}</span>
        )}
      </span>
      <span className="shrink-0 text-[11px] text-black/45">{age}</span>
    </button>
  );
}

/** The list of projects, a new one by name, or a folder of the machine. */
export function ProjectPicker({ onOpened, onClose }: ProjectPickerProps) {
  const [listing, setListing] = useState<Listing>({ state: 'loading' });
  const [banner, setBanner] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const inFlight = useRef(false);

  useEffect(() => {
    let live = true;
    void codeApi('/api/code/projects').then((reply) => {
      if (!live) return;
      if (isOk(reply)) {
        setListing({ state: 'ready', rows: projectRows(reply.projects) });
      } else {
        setListing({ state: 'failed' });
        setBanner(errorOf(reply) ?? UNREACHABLE);
      }
    });
    return () => {
      live = false;
    };
  }, []);

  const open = async (target: ProjectTarget) => {
    if (inFlight.current) return;
    inFlight.current = true;
    setBusy(true);
    setBanner(null);
    const result = await openSession(target);
    inFlight.current = false;
    setBusy(false);
    if ('session' in result) onOpened(result.session);
    else setBanner(errorOf(result.refused) ?? 'Could not open the project.');
  };

  const create = () => {
    const trimmed = name.trim();
    if (trimmed !== '') void open({ name: trimmed });
  };

  const openFolder = async () => {
    if (!isInApp() || inFlight.current) return;
    const path = await pickFolder({ title: 'Open project folder' }).catch(() => null);
    if (path) void open({ path });
  };

  return (
    <div className="flex h-full items-center justify-center" data-testid="project-picker">
      <div className="relative w-[560px] rounded-[16px] bg-white/80 p-6 shadow-[0_12px_40px_rgba(0,0,0,0.12)]">
        <div className="absolute top-3 right-3">
          <CloseButton onClose={onClose} />
        </div>
        <div className="mb-5 flex items-center gap-3">
          <StudioLogo size={40} />
          <div>
            <div className="text-[18px] font-bold">Code Studio</div>
            <div className="text-[12.5px] text-black/55">
              Build real projects with Tarni as your copilot
            </div>
          </div>
        </div>
        <div className="mb-3 flex gap-2">
          <input
            value={name}
            placeholder="New project name…  (created in ~/TarniProjects)"
            className="min-w-0 flex-1 rounded-[10px] border border-black/15 bg-white px-3 py-2 text-[13px] outline-none"
            onChange={(event) => {
              setName(event.target.value);
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter') create();
            }}
          />
          <button
            type="button"
            disabled={name.trim() === '' || busy}
            className="rounded-[10px] bg-linear-135 from-[#4ea0ff] to-[#7c5cff] px-4 text-[13px] font-semibold text-white disabled:opacity-40"
            onClick={create}
          >
            Create
          </button>
          <button
            type="button"
            disabled={busy}
            className="flex items-center gap-1.5 rounded-[10px] border border-black/15 px-3 text-[13px] disabled:opacity-40"
            onClick={() => void openFolder()}
          >
            <FolderOpen size={14} /> Open folder…
          </button>
        </div>
        {banner !== null && (
          <div
            role="alert"
            className="mb-3 rounded-[10px] bg-[rgba(255,59,48,0.12)] px-3 py-2 text-[12.5px] text-[#d70015]"
          >
            {banner}
          </div>
        )}
        <div className="mb-1 text-[11px] font-semibold tracking-wide text-black/45 uppercase">
          Recent chats
        </div>
        <div className="max-h-[320px] overflow-y-auto" data-testid="project-list">
          {listing.state === 'loading' && (
            <div className="flex items-center gap-2 px-3 py-3 text-[12.5px] text-black/50">
              <Loader2 size={14} className="animate-spin" /> Loading projects…
            </div>
          )}
          {listing.state === 'ready' && listing.rows.length === 0 && (
            <div className="px-3 py-3 text-[12.5px] text-black/50">
              No projects yet — create one above and ask Tarni to build something.
            </div>
          )}
          {listing.state === 'ready' &&
            listing.rows.map((row) => (
              <Row key={row.path} row={row} onOpen={() => void open({ path: row.path })} />
            ))}
        </div>
      </div>
    </div>
  );
}
