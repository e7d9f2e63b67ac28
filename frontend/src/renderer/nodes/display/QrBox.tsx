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
      style={{
        width: size,
        height: size,
        padding: 8,
        borderRadius: 8,
        background: 'white',
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {picture === undefined ? (
        <div
          style={{ fontSize: 10, color: 'black', textAlign: 'center', overflowWrap: 'anywhere' }}
        >
          QR Data:
          <br />
          {data}
        </div>
      ) : (
        <img
          src={picture}
          alt="QR"
          style={{ width: '100%', height: '100%', objectFit: 'contain' }}
        />
      )}
    </div>
  );
}
