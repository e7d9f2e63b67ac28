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
      className={`box-border flex shrink-0 items-center justify-center overflow-hidden ${
        border ? 'border-2 border-[rgba(0,0,0,0.2)]' : ''
      }`}
      style={{
        width: size,
        height: size,
        borderRadius: square ? size * 0.2 : '50%',
        backgroundColor: picture === undefined ? color : undefined,
      }}
    >
      {picture === undefined ? (
        <span
          className="font-nunito font-bold tracking-[0.5px] text-white"
          style={{ fontSize: size * 0.38 }}
        >
          {initials}
        </span>
      ) : (
        <img src={picture} alt={alt} className="h-full w-full object-cover" />
      )}
    </div>
  );
}
