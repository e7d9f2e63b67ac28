import { TextField } from '../../ui/TextField';

export interface JoinTarget {
  ssid: string;
  secure: boolean;
}

export interface JoinFormProps {
  target: JoinTarget | null;
  password: string;
  joining: boolean;
  error: string | null;
  onPassword: (text: string) => void;
  onJoin: () => void;
  onCancel: () => void;
}

const BUTTON = 'flex-1 cursor-pointer rounded-sm border-0 px-3 py-2 text-sm font-semibold';

/** The password form of a secured network, or the connecting line of an open one. */
export function JoinForm({
  target,
  password,
  joining,
  error,
  onPassword,
  onJoin,
  onCancel,
}: JoinFormProps) {
  const canJoin = password !== '' && !joining;
  return (
    <div data-testid="join-form" className="flex flex-col gap-2 p-4">
      {target?.secure ? (
        <>
          <TextField
            label={`Password for “${target.ssid}”`}
            type="password"
            autoComplete="off"
            autoFocus
            disabled={joining}
            value={password}
            onChange={onPassword}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && canJoin) onJoin();
              else if (event.key === 'Escape') onCancel();
            }}
          />
          <div className="flex gap-2">
            <button
              type="button"
              disabled={!canJoin}
              onClick={onJoin}
              className={`${BUTTON} bg-[#2196F3] text-white disabled:cursor-default disabled:opacity-50`}
            >
              {joining ? 'Joining…' : 'Join'}
            </button>
            <button type="button" onClick={onCancel} className={`${BUTTON} bg-black/5 text-ink`}>
              Cancel
            </button>
          </div>
        </>
      ) : (
        target &&
        joining && <div className="text-sm text-[#2196F3]">Connecting to “{target.ssid}”…</div>
      )}
      {error && (
        <div data-testid="join-error" className="text-xs text-[#EF4444]">
          {error}
        </div>
      )}
    </div>
  );
}
