#!/usr/bin/python3
"""Speech input through the voice input host (the real voice commands, recognition thread,
microphone capture, voice-activity detector and resampler on an application without windows),
against real peers:

  NoSoundServer     ALSA pointed at a sound server that is not running;
  Transcription     a pipe source at 48 kHz stereo as the default source, fed with espeak-ng's
                    speech, and the counting recognizer;
  SilentMicrophone  the null source of scripts/with-sound-server as the default source;
  EchoCancel        a pipe source named as the echo-cancelled source, and one that is not,
                    while the host plays a tone;
  Stall             a pipe source that stops delivering, three times;
  SoundServerKilled the sound server killed in the middle of a session;
  Recognizer        the speech runtime's recognizer with its model files missing.

Every suite but NoSoundServer runs under scripts/with-sound-server.

    test_voice_input.py --host PATH --vad-model PATH [unittest arguments, e.g. a class name]
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# The helpers both voice drivers use, from the folder beside this one.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "voice_support"))
from voice_host import HostProcess, now_ms, without_sound_server  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

HOST = ""       # the voice input host executable, from the command line
VAD_MODEL = ""  # the voice-activity model the build installed
TIMEOUT = 10    # s, for every reply and awaited event
RATE = 48000    # Hz, of the pipe sources
CHANNELS = 2
BLOCK = 0.02    # s of audio per write to a pipe source
STT_DIR = os.path.join("models", "sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8")
TTS_DIR = os.path.join("models", "kokoro-en-v0_19")
MARKER = "dizuz_ir_avuver"
SILENT_TEXT = ("Microphone is silent — check that the input device is not muted and that the "
               "right input source is selected as the default.")
UNRECOVERABLE_TEXT = ("The microphone stopped delivering audio and could not be recovered — "
                      "check the input device and try the mic again.")


class Host(HostProcess):
    """One voice input host process; its stdout lines are collected as they come."""

    def __init__(self, env, recognizer="count"):
        super().__init__([HOST, "--recognizer", recognizer], env, TIMEOUT, "segment")

    def ok(self, cmd, **args):
        return self.ok_line(cmd, **args)["reply"]


def speech_samples(text):
    """espeak-ng's speech of `text` as raw float32 frames at RATE, CHANNELS."""
    wav = subprocess.run(["espeak-ng", "--stdout", text], check=True,
                         capture_output=True).stdout
    return subprocess.run(["sox", "-t", "wav", "-", "-t", "raw", "-e", "floating-point",
                           "-b", "32", "-r", str(RATE), "-c", str(CHANNELS), "-"],
                          input=wav, check=True, capture_output=True).stdout


class PipeSource:
    """A module-pipe-source fed in real time: silence, or what `say` queued, or nothing at all
    while paused."""

    FRAME = 4 * CHANNELS  # bytes

    def __init__(self, directory, name):
        self.name = name
        self.fifo = os.path.join(directory, name + ".fifo")
        self.module = subprocess.run(
            ["pactl", "load-module", "module-pipe-source", f"source_name={name}",
             f"file={self.fifo}", "format=float32le", f"rate={RATE}", f"channels={CHANNELS}"],
            check=True, capture_output=True, text=True).stdout.strip()
        subprocess.run(["pactl", "set-default-source", name], check=True)
        self.pending = bytearray()
        self.lock = threading.Lock()
        self.paused = threading.Event()
        self.stopping = threading.Event()
        self.written_speech = 0  # bytes of queued audio written so far
        self.out = open(self.fifo, "wb", buffering=0)
        self.thread = threading.Thread(target=self._feed, daemon=True)
        self.thread.start()

    def say(self, audio):
        with self.lock:
            self.pending += audio

    def speech_left(self):
        with self.lock:
            return len(self.pending)

    def _feed(self):
        block = int(RATE * BLOCK) * self.FRAME
        next_write = time.monotonic()
        while not self.stopping.is_set():
            if not self.paused.is_set():
                with self.lock:
                    piece = bytes(self.pending[:block])
                    del self.pending[:block]
                piece += bytes(block - len(piece))
                try:
                    self.out.write(piece)
                except OSError:
                    return  # the sound server is gone
            next_write += BLOCK
            time.sleep(max(0.0, next_write - time.monotonic()))

    def close(self):
        self.stopping.set()
        self.thread.join(timeout=5)
        self.out.close()
        subprocess.run(["pactl", "unload-module", self.module], capture_output=True)


class VoiceCase(unittest.TestCase):
    """A private resource directory holding the voice-activity model and an (empty) recognizer
    directory, and the caller's sound environment."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="voice-input-test-")
        self.resources = os.path.join(self.tmp, "resources")
        os.makedirs(os.path.join(self.resources, STT_DIR))
        os.makedirs(os.path.join(self.resources, TTS_DIR))  # the tone engine needs no files
        shutil.copy(VAD_MODEL, os.path.join(self.resources, "models", "silero_vad.onnx"))
        self.env = dict(os.environ, DEVODIZ_RESOURCE_DIR=self.resources)
        self.hosts = []
        self.sources = []

    def tearDown(self):
        for host in self.hosts:
            host.close()
        for source in self.sources:
            source.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def host(self, **kw):
        host = Host(self.env, **kw)
        self.hosts.append(host)
        return host

    def pipe_source(self, name):
        source = PipeSource(self.tmp, name)
        self.sources.append(source)
        return source

    def start_listening(self, host):
        mark = now_ms()
        self.assertIsNone(host.ok("voice_start_listening"))
        return host.wait_event("voice-listening", True, after=mark)["t"]

    def assert_ended_before_error(self, host, error_text, after=0.0):
        """voice-listening false, then voice-error with `error_text` (a prefix when it ends
        with ': ')."""
        try:
            error = host.wait_for(
                lambda e: e["event"] == "voice-error" and e["t"] >= after and
                e["payload"]["text"].startswith(error_text), what=f"voice-error {error_text!r}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}\nhost stderr:\n{host.stderr()}") from None
        text = error["payload"]["text"]
        if not error_text.endswith(": "):
            self.assertEqual(text, error_text)
        ended = [e for e in host.events("voice-listening", after=after) if e["payload"] is False]
        self.assertTrue(ended and ended[0]["t"] <= error["t"], host.voice_events(after))
        self.assertFalse(host.ok("voice_status")["listening"])
        return text


class NoSoundServer(VoiceCase):
    def setUp(self):
        super().setUp()
        without_sound_server(self.tmp, self.env)

    def test_mic_open_failure_ends_the_session_before_it_starts(self):
        host = self.host()
        for attempt in range(2):  # the thread stays usable: a second Start fails the same way
            with self.subTest(attempt=attempt):
                mark = now_ms()
                self.assertIsNone(host.ok("voice_start_listening"))
                text = self.assert_ended_before_error(host, "mic open failed: ", after=mark)
                self.assertGreater(len(text), len("mic open failed: "))
                self.assertEqual(host.voice_events(mark), [
                    ("voice-listening", False), ("voice-error", {"text": text})])
        stderr = host.stderr()
        self.assertIn("[voice] mic open failed: ", stderr)
        self.assertNotIn("raw mic", stderr)
        self.assertNotIn("echo-cancelled mic active", stderr)
        self.assertFalse(host.ok("voice_status")["sttLoaded"])

    def test_missing_voice_activity_model_is_refused_before_a_thread_starts(self):
        os.remove(os.path.join(self.resources, "models", "silero_vad.onnx"))
        host = self.host()
        path = os.path.join(self.resources, "models", "silero_vad.onnx")
        self.assertEqual(host.call("voice_start_listening").get("error"),
                         f"voice models not installed at {path} — run shell/download_voice_models")
        time.sleep(0.3)
        self.assertEqual(host.voice_events(), [])


class Transcription(VoiceCase):
    def setUp(self):
        super().setUp()
        self.speech = speech_samples("hello world")

    def test_an_utterance_becomes_one_final_transcript(self):
        source = self.pipe_source("speech")
        host = self.host()
        started = self.start_listening(host)
        self.assertEqual(host.voice_events(), [
            ("voice-stt-loading", True), ("voice-stt-loading", False), ("voice-listening", True)])
        self.assertIsNone(host.ok("voice_start_listening"))  # while listening: nothing changes
        self.assertIn("[voice] raw mic (no dizuz_ir_avuver default) — no voice barge-in\n",
                      host.stderr())
        time.sleep(0.5)
        source.say(self.speech + bytes(RATE * PipeSource.FRAME))  # then 1 s of silence
        final = host.wait_event("voice-final", after=started)
        segments = host.events("segment")
        self.assertEqual(len(segments), 1, segments)
        samples = segments[0]["payload"]
        # espeak-ng says "hello world" in about a second: at 16 kHz, well past the minimum.
        self.assertGreaterEqual(samples, 4000)
        self.assertLess(samples, 16000 * 3)
        self.assertEqual(final["payload"], {"text": f"heard {samples} samples"})
        time.sleep(1.0)
        self.assertEqual(len(host.events("voice-final")), 1)

        mark = now_ms()
        self.assertIsNone(host.ok("voice_stop_listening"))
        host.wait_event("voice-listening", False, after=mark)
        self.assertTrue(host.ok("voice_status")["sttLoaded"])
        # A later session reuses the recognizer: no loading events.
        mark = now_ms()
        self.start_listening(host)
        self.assertEqual(host.voice_events(mark), [("voice-listening", True)])
        self.assertEqual([e for e in host.stderr().splitlines() if "mic stream error" in e], [])

    def test_stop_in_the_middle_of_an_utterance_still_transcribes_it(self):
        source = self.pipe_source("speech")
        host = self.host()
        started = self.start_listening(host)
        time.sleep(0.3)
        source.say(self.speech * 3)  # about three seconds of speech without a pause long enough
        time.sleep(1.5)
        self.assertGreater(source.speech_left(), 0)  # still speaking
        self.assertEqual(host.events("voice-final"), [])
        mark = now_ms()
        self.assertIsNone(host.ok("voice_stop_listening"))
        ended = host.wait_event("voice-listening", False, after=mark)
        finals = host.events("voice-final", after=started)
        self.assertEqual(len(finals), 1, host.voice_events())
        self.assertLessEqual(finals[0]["t"], ended["t"])
        self.assertGreaterEqual(host.events("segment")[0]["payload"], 4000)


class SilentMicrophone(VoiceCase):
    def test_silence_gives_one_error_after_three_seconds_and_listening_goes_on(self):
        host = self.host()
        started = self.start_listening(host)
        error = host.wait_event("voice-error", {"text": SILENT_TEXT}, after=started)
        waited = (error["t"] - started) / 1000.0
        self.assertGreater(waited, 2.9)
        self.assertLess(waited, 4.5)
        time.sleep(2.0)
        self.assertEqual(len(host.events("voice-error")), 1)
        self.assertTrue(host.ok("voice_status")["listening"])
        self.assertEqual(host.events("voice-listening", after=started + 1), [])
        self.assertIn("[voice] " + SILENT_TEXT + "\n", host.stderr())


class EchoCancel(VoiceCase):
    def setUp(self):
        super().setUp()
        self.speech = speech_samples("hello world, this is a test")

    def speak(self, host, ms):
        mark = now_ms()
        self.assertIsNone(host.ok("voice_speak", text=f"tone:{ms}", interrupt=False))
        return host.wait_event("voice-speaking", True, after=mark)["t"]

    def test_speech_over_playback_barges_in_with_the_echo_cancelled_source(self):
        source = self.pipe_source(MARKER)
        host = self.host()
        self.start_listening(host)
        self.assertIn(f"[voice] echo-cancelled mic active (PipeWire {MARKER})\n", host.stderr())
        speaking = self.speak(host, 8000)
        time.sleep(0.5)
        source.say(self.speech + bytes(RATE * PipeSource.FRAME))
        quiet = host.wait_event("voice-speaking", False, after=speaking)
        # The tone would play for 8 s; the user's voice stopped it within about a second.
        self.assertLess((quiet["t"] - speaking) / 1000.0, 4.0)
        final = host.wait_event("voice-final", after=speaking)
        self.assertTrue(final["payload"]["text"].startswith("heard "), final)

    def test_input_during_playback_is_dropped_without_the_echo_cancelled_source(self):
        source = self.pipe_source("plain_mic")
        host = self.host()
        self.start_listening(host)
        self.assertIn("[voice] raw mic (no dizuz_ir_avuver default) — no voice barge-in\n",
                      host.stderr())
        speaking = self.speak(host, 4000)
        time.sleep(0.3)
        source.say(self.speech)  # ends before the tone does
        quiet = host.wait_event("voice-speaking", False, after=speaking, timeout=15)
        self.assertGreater((quiet["t"] - speaking) / 1000.0, 3.9)  # played to its end
        time.sleep(1.5)
        self.assertEqual(host.events("segment"), [])
        self.assertEqual(host.events("voice-final"), [])
        # Listening goes on: an utterance after the speech is transcribed.
        source.say(self.speech + bytes(RATE * PipeSource.FRAME))
        host.wait_event("voice-final", after=quiet["t"])


class SoundServerKilled(VoiceCase):
    def test_a_killed_sound_server_is_reopened_once_and_then_reported(self):
        host = self.host()
        started = self.start_listening(host)
        pid_file = os.path.join(os.environ["XDG_RUNTIME_DIR"], "pulse", "pid")
        with open(pid_file) as f:
            os.kill(int(f.read().strip()), signal.SIGKILL)
        text = self.assert_ended_before_error(host, "mic reopen failed: ", after=started)
        self.assertGreater(len(text), len("mic reopen failed: "))
        stderr = host.stderr()
        self.assertEqual(stderr.count("[voice] mic stalled (5s no audio) — reopening (attempt 1)\n"),
                         1, stderr)
        self.assertNotIn("attempt 2", stderr)


class Stall(VoiceCase):
    def test_a_source_that_stops_delivering_three_times_ends_the_session(self):
        source = self.pipe_source("stalling")
        host = self.host()
        started = self.start_listening(host)
        for attempt in (1, 2, 3):
            source.paused.set()
            if attempt < 3:
                line = f"[voice] mic stalled (5s no audio) — reopening (attempt {attempt})\n"
                deadline = time.monotonic() + TIMEOUT
                while line not in host.stderr() and time.monotonic() < deadline:
                    time.sleep(0.1)
                self.assertIn(line, host.stderr())
                source.paused.clear()  # audio between the gaps
                time.sleep(1.0)
        self.assert_ended_before_error(host, UNRECOVERABLE_TEXT, after=started)
        self.assertNotIn("attempt 3", host.stderr())


class Recognizer(VoiceCase):
    def test_missing_model_files_fail_the_recognizer_and_the_next_start_tries_again(self):
        host = self.host(recognizer="runtime")
        models = os.path.join(self.resources, STT_DIR)
        # The runtime checks the token list first, then the encoder; each attempt names the
        # file it lacks.
        for missing in ("tokens.txt", "encoder.int8.onnx"):
            with self.subTest(missing=missing):
                mark = now_ms()
                self.assertIsNone(host.ok("voice_start_listening"))
                self.assert_ended_before_error(
                    host, "STT init failed: failed to create STT recognizer", after=mark)
                self.assertEqual(host.voice_events(mark), [
                    ("voice-stt-loading", True), ("voice-stt-loading", False),
                    ("voice-listening", False),
                    ("voice-error", {"text": "STT init failed: failed to create STT recognizer"})])
                self.assertIn(os.path.join(models, missing), host.stderr())
                with open(os.path.join(models, missing), "w"):
                    pass
        self.assertFalse(host.ok("voice_status")["sttLoaded"])


def main():
    global HOST, VAD_MODEL
    args, argv = integration_support.parse_arguments("host", "vad-model")
    HOST = args.host
    VAD_MODEL = args.vad_model
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
