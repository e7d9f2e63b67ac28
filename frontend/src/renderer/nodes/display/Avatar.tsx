export interface AvatarProps {
  /** In px; the avatar is size × size. */
  size: number;
  picture: string | undefined;
  initials: string;
  color: string;
  square: boolean;
  border: boolean;
  alt: string;
}

/** A picture covering a round (or rounded square) box, else the initials on the colour. */
export function Avatar({ size, picture, initials, color, square, border, alt }: AvatarProps) {
  return (
    <div
      data-testid="avatar"
      style={{
        width: size,
        height: size,
        flexShrink: 0,
        boxSizing: 'border-box',
        borderRadius: square ? size * 0.2 : '50%',
        border: border ? '2px solid rgba(0,0,0,0.2)' : undefined,
        overflow: 'hidden',
        backgroundColor: picture === undefined ? color : undefined,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {picture === undefined ? (
        <span
          style={{
            color: 'white',
            fontWeight: 'bold',
            fontFamily: 'Nunito, sans-serif',
            fontSize: size * 0.38,
            letterSpacing: 0.5,
          }}
        >
          {initials}
        </span>
      ) : (
        <img
          src={picture}
          alt={alt}
          style={{ width: '100%', height: '100%', objectFit: 'cover' }}
        />
      )}
    </div>
  );
}
