/**
 * Bytes as the native side sends them through the JSON bridge: an array of
 * byte values, or a base64 text; typed arrays and buffers pass through.
 * Throws on anything else, so a malformed answer is never read as empty data.
 */
export function toBytes(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) {
    return value;
  }
  if (value instanceof ArrayBuffer) {
    return new Uint8Array(value);
  }
  if (ArrayBuffer.isView(value)) {
    return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  }
  if (Array.isArray(value)) {
    const bytes = new Uint8Array(value.length);
    value.forEach((byte, i) => {
      if (typeof byte !== 'number' || !Number.isInteger(byte) || byte < 0 || byte > 255) {
        throw new TypeError(`byte ${i} of the native answer is not a byte value`);
      }
      bytes[i] = byte;
    });
    return bytes;
  }
  if (typeof value === 'string') {
    const binary = atob(value);
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }
  throw new TypeError('the native answer holds no bytes');
}

/** The Base64 text of `bytes`, as the native side takes binary arguments. */
export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  // In slices, so a large body does not overflow the argument list.
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}
