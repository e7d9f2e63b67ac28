// Video of the preview's canvas, and files handed to the user's downloads.

import { RECORDING } from '../../simulation/sandbox/frame-protocol';

/** How long a download's temporary address stays valid: the engine has begun reading it by then. */
const DOWNLOAD_URL_LIFETIME_MS = 2_000;

/** Hands `blob` to the page's downloads as `name`; its address is released shortly after. */
export function downloadBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => {
    URL.revokeObjectURL(url);
  }, DOWNLOAD_URL_LIFETIME_MS);
}

function recordingType(): string {
  const vp9 = 'video/webm;codecs=vp9';
  return MediaRecorder.isTypeSupported(vp9) ? vp9 : 'video/webm';
}

/**
 * Records a canvas as webm video. Where the page has no media recorder, the canvas gives no
 * stream, or the recorder refuses to start (an engine built without encoders), nothing is
 * recorded and `start` says so; no exception leaves it.
 */
export class CanvasRecorder {
  private recorder: MediaRecorder | null = null;
  private chunks: Blob[] = [];

  start(canvas: HTMLCanvasElement | null): boolean {
    if (this.recorder || !canvas || typeof MediaRecorder === 'undefined') return false;
    if (typeof canvas.captureStream !== 'function') return false;
    try {
      const stream = canvas.captureStream(RECORDING.fps);
      const recorder = new MediaRecorder(stream, {
        mimeType: recordingType(),
        videoBitsPerSecond: RECORDING.bitsPerSecond,
      });
      this.chunks = [];
      recorder.ondataavailable = (event) => {
        if (event.data.size > 0) this.chunks.push(event.data);
      };
      recorder.start();
      this.recorder = recorder;
      return true;
    } catch (error) {
      console.warn('[sim] recording is not available here:', error);
      this.recorder = null;
      return false;
    }
  }

  /** Ends the recording; the video, or null when nothing was recorded. */
  stop(): Promise<Blob | null> {
    const recorder = this.recorder;
    this.recorder = null;
    if (!recorder) return Promise.resolve(null);
    return new Promise((resolve) => {
      const finish = () => {
        // The canvas's stream ends with the recording, so nothing keeps capturing frames.
        for (const track of recorder.stream.getTracks()) track.stop();
        const blob = new Blob(this.chunks, { type: 'video/webm' });
        this.chunks = [];
        resolve(blob.size > 0 ? blob : null);
      };
      recorder.onstop = finish;
      try {
        recorder.stop();
      } catch {
        finish();
      }
    });
  }
}
