import type { ReactNode } from 'react';

/** A button of one icon, named by its title (the header's and the player's buttons). */
export function IconButton(props: {
  title: string;
  onClick: () => void;
  className: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={props.title}
      aria-label={props.title}
      onClick={props.onClick}
      className={`rounded-sm p-1.5 ${props.className}`}
    >
      {props.children}
    </button>
  );
}
