export interface QrBoxProps {
  /** A picture of the code; absent shows the data as text. */
  picture: string | undefined;
  data: string;
  /** In px; the box is size × size. */
  size: number;
}

/** A white square holding a given code picture, or the code's data as text (none is generated). */
export function QrBox({ picture, data, size }: QrBoxProps) {
  return (
    <div
      data-testid="qr"
      className="flex items-center justify-center rounded-sm bg-white p-2"
      style={{ width: size, height: size }}
    >
      {picture === undefined ? (
        <div className="text-center text-[10px] wrap-anywhere text-black">
          QR Data:
          <br />
          {data}
        </div>
      ) : (
        <img src={picture} alt="QR" className="h-full w-full object-contain" />
      )}
    </div>
  );
}
