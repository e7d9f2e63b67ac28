#!/usr/bin/python3
"""Speech output through the voice test host (the real voice commands, threads and player on
an application without windows), against real peers:

  NoSoundServer  ALSA pointed at a sound server that is not running;
  Runtime        the speech runtime's engine with missing model files (run under
                 scripts/with-sound-server, since the output opens before the engine loads);
  Playback       the tone engine on a private pulseaudio, recorded from the null sink's monitor
                 with parec (run under scripts/with-sound-server).

    test_voice.py --host PATH [unittest arguments, e.g. a class name]
"""

import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# The helpers both voice drivers use, from the folder beside this one.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "voice_support"))
from voice_host import HostProcess, without_sound_server  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

HOST = ""  # the voice test host executable, from the command line
TIMEOUT = 10  # s, for every reply and awaited event
MODELS = os.path.join("models", "kokoro-en-v0_19")
RATE = 24000  # Hz, of the tone engine and the recording


def not_installed(resource_dir, relative):
    return ("voice models not installed at " + os.path.join(resource_dir, relative) +
            " — run shell/download_voice_models")


class Host(HostProcess):
    """One voice test host process; its stdout lines are collected as they come."""

    def __init__(self, env, engine="tone", executable=None):
        super().__init__([executable or HOST, "--engine", engine], env, TIMEOUT, "engine")

    def ok(self, cmd, **args):
        return self.ok_line(cmd, **args)


class VoiceCase(unittest.TestCase):
    """A private resource directory and, unless the class says otherwise, the caller's sound
    environment (the one scripts/with-sound-server made)."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="voice-test-")
        self.resources = os.path.join(self.tmp, "resources")
        os.makedirs(self.resources)
        self.env = dict(os.environ, DEVODIZ_RESOURCE_DIR=self.resources)
        self.hosts = []

    def tearDown(self):
        try:
            # A host built with ThreadSanitizer reports a race on stderr and goes on; any
            # report fails the test that ran into it.
            reports = [text for text in (host.close() for host in self.hosts)
                       if "WARNING: ThreadSanitizer" in text]
            if reports:
                self.fail("\n".join(reports))
        finally:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def models(self):
        path = os.path.join(self.resources, MODELS)
        os.makedirs(path, exist_ok=True)
        return path

    def host(self, **kw):
        host = Host(self.env, **kw)
        self.hosts.append(host)
        return host


class NoSoundServer(VoiceCase):
    def setUp(self):
        super().setUp()
        without_sound_server(self.tmp, self.env)

    def test_fresh_state_and_missing_models(self):
        host = self.host()
        status = host.ok("voice_status")["reply"]
        self.assertEqual(list(status.items()), [("listening", False), ("speaking", False),
                                                ("sttLoaded", False), ("ttsLoaded", False)])
        self.assertIsNone(host.ok("voice_stop_listening")["reply"])
        self.assertIsNone(host.ok("voice_stop_speaking")["reply"])
        self.assertIsNone(host.ok("voice_set_voice", speakerId=-1, speed=3.0)["reply"])
        tts_missing = not_installed(self.resources, MODELS)
        stt_missing = not_installed(self.resources,
                                    "models/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8")
        for cmd, args, error in [
            ("voice_speak", {"text": "hello", "interrupt": False}, tts_missing),
            ("voice_speak", {"text": "hello", "interrupt": True}, tts_missing),
            ("voice_init", {"loadTts": True}, tts_missing),
            ("voice_init", {"loadTts": False}, stt_missing),
            ("voice_start_listening", {}, stt_missing),
            ("voice_speak", {"text": "hello"},
             "invalid args `interrupt` for command `voice_speak`: "
             "command voice_speak missing required key interrupt"),
        ]:
            with self.subTest(cmd=cmd, args=args):
                self.assertEqual(host.call(cmd, **args).get("error"), error)
        time.sleep(0.3)
        self.assertEqual(host.voice_events(), [])
        self.assertEqual(host.ok("voice_status")["reply"], status)
        self.assertNotIn("[voice]", host.stderr())

    def test_output_open_failure_ends_the_thread_and_the_next_speak_respawns_it(self):
        self.models()
        host = self.host()
        self.assertIsNone(host.ok("voice_speak", text="tone:100", interrupt=False)["reply"])
        first = host.wait_event("voice-error")
        self.assertTrue(first["payload"]["text"].startswith("audio output open failed: "),
                        first["payload"])
        self.assertIsNone(host.ok("voice_speak", text="tone:100", interrupt=False)["reply"])
        host.wait_for(lambda e: e["event"] == "voice-error" and e is not first,
                      what="a second voice-error")
        time.sleep(0.3)
        errors = host.events("voice-error")
        self.assertEqual(len(errors), 2, errors)
        self.assertEqual(errors[1]["payload"], first["payload"])
        stderr = host.stderr()
        self.assertEqual(stderr.count("[voice] TTS thread is dead — respawning it\n"), 1, stderr)
        self.assertEqual(stderr.count("[voice] " + first["payload"]["text"] + "\n"), 2, stderr)
        status = host.ok("voice_status")["reply"]
        self.assertFalse(status["ttsLoaded"] or status["speaking"], status)
        self.assertEqual(host.events("engine"), [])


class Runtime(VoiceCase):
    """The speech runtime's engine: its own configuration check shows that the configuration
    reached the library field for field."""

    def test_engine_reports_each_missing_model_file(self):
        models = self.models()
        host = self.host(engine="runtime")
        # The runtime checks the files in this order; each one found moves it to the next.
        for missing in ["model.onnx", "tokens.txt", "voices.bin", "espeak-ng-data"]:
            with self.subTest(missing=missing):
                mark = len(host.events())
                self.assertIsNone(host.ok("voice_speak", text="hello", interrupt=False)["reply"])
                host.wait_for(lambda e, mark=mark: len(host.events()) >= mark + 3, what="three events")
                time.sleep(0.2)
                self.assertEqual(host.voice_events()[mark:], [
                    ("voice-tts-loading", True), ("voice-tts-loading", False),
                    ("voice-error", {"text": "TTS init failed: failed to create Kokoro TTS"})])
                self.assertIn(os.path.join(models, missing), host.stderr())
                if missing == "espeak-ng-data":
                    break
                with open(os.path.join(models, missing), "w"):
                    pass
        self.assertIn("[voice] TTS init failed: failed to create Kokoro TTS\n", host.stderr())
        self.assertFalse(host.ok("voice_status")["reply"]["ttsLoaded"])

    def test_missing_runtime_library_is_a_voice_error(self):
        self.models()
        lonely = os.path.join(self.tmp, "bin")
        os.makedirs(lonely)
        executable = shutil.copy(HOST, lonely)  # its $ORIGIN now holds no runtime
        host = Host(self.env, engine="runtime", executable=executable)
        self.hosts.append(host)
        self.assertIsNone(host.ok("voice_speak", text="hello", interrupt=False)["reply"])
        error = host.wait_event("voice-error")["payload"]["text"]
        self.assertTrue(error.startswith(
            "TTS init failed: cannot load the speech runtime: libsherpa-onnx-c-api.so"), error)
        self.assertEqual(host.ok("voice_status")["reply"]["ttsLoaded"], False)


class Recorder:
    """parec on the null sink's monitor: mono float samples at RATE, each stamped with the
    monotonic time it was recorded (taken as its arrival time less what followed it in the
    same read)."""

    WINDOW = RATE // 100  # samples: 10 ms

    def __init__(self):
        # The null sink feeds its monitor only while some stream plays into it: a stream of
        # zeros keeps it running, so the recording is continuous and adds nothing to it.
        self.zeros = open("/dev/zero", "rb")
        self.keepalive = subprocess.Popen(
            ["pacat", "--playback", "--raw", "--format=float32le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=20"],
            stdin=self.zeros,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.process = subprocess.Popen(
            ["parec", "-d", "t.monitor", "--raw", "--format=float32le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=20"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.samples = array.array("f")
        self.stamps = []  # (index of the first sample after a read, arrival time)
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        # A loaded server may take a second or more before the monitor delivers: wait until
        # the recording runs, so that nothing played is missed.
        deadline = time.monotonic() + TIMEOUT
        while len(self.samples) < RATE // 5:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise AssertionError("the monitor recording did not start")
            time.sleep(0.02)
        time.sleep(0.1)

    def _read(self):
        pending = b""
        while True:
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                return
            arrived = time.monotonic()
            pending += chunk
            usable = len(pending) - len(pending) % 4
            with self.lock:
                self.samples.frombytes(pending[:usable])
                self.stamps.append((len(self.samples), arrived))
            pending = pending[usable:]

    def stop(self):
        for process in (self.process, self.keepalive):
            process.terminate()
            process.wait(timeout=5)
        self.zeros.close()
        self.reader.join(timeout=5)

    def windows(self):
        """[(time, rms, frequency)] per 10 ms window; frequency from zero crossings."""
        with self.lock:
            samples = self.samples.tolist()
            stamps = list(self.stamps)
        out = []
        stamp = 0
        for start in range(0, len(samples) - self.WINDOW + 1, self.WINDOW):
            end = start + self.WINDOW
            while stamp < len(stamps) and stamps[stamp][0] < end:
                stamp += 1
            if stamp == len(stamps):
                break
            index, arrived = stamps[stamp]
            at = arrived - (index - end) / RATE
            piece = samples[start:end]
            rms = math.sqrt(sum(x * x for x in piece) / len(piece))
            crossings = sum(1 for a, b in zip(piece, piece[1:], strict=False) if (a < 0) != (b < 0))
            out.append((at * 1000.0, rms, crossings * 100 / 2))
        return out

    def loud(self, threshold=0.05):
        return [(t, hz) for t, rms, hz in self.windows() if rms > threshold]

    def heard(self, target, run=3):
        """Times of the loud windows at the target frequency that belong to a run of at least
        `run` such windows in a row: a window that straddles two tones reads as a frequency
        between them, never for long."""
        windows = self.windows()
        hits = [rms > 0.05 and near(hz, target) for _, rms, hz in windows]
        times = []
        start = None
        for i, hit in enumerate(hits + [False]):
            if hit and start is None:
                start = i
            elif not hit and start is not None:
                if i - start >= run:
                    times.extend(windows[j][0] for j in range(start, i))
                start = None
        return times


def near(hz, target):
    return abs(hz - target) < target * 0.1


class Playback(VoiceCase):
    def setUp(self):
        super().setUp()
        self.models()
        self.recorder = Recorder()

    def tearDown(self):
        self.recorder.stop()
        super().tearDown()

    def test_queued_texts_play_in_order_with_one_speaking_span(self):
        host = self.host()
        host.ok("voice_set_voice", speakerId=-1, speed=3.0)
        for hz in (440, 660, 880):
            host.ok("voice_speak", text=f"tone:400:{hz}", interrupt=False)
        end = host.wait_event("voice-speaking", False)
        self.assertEqual(host.voice_events(), [
            ("voice-tts-loading", True), ("voice-tts-loading", False),
            ("voice-speaking", True), ("voice-speaking", False)])
        engine = [e["payload"] for e in host.events("engine")]
        self.assertEqual([(p["text"], p["speed"], p["sid"]) for p in engine],
                         [(f"tone:400:{hz}", 2.0, -1) for hz in (440, 660, 880)])
        loud = self.recorder.loud()
        self.assertTrue(loud, "nothing was heard on the monitor")
        # The three tones one after another, each about 400 ms.
        heard = {hz: self.recorder.heard(hz) for hz in (440, 660, 880)}
        self.assertTrue(all(heard.values()), {hz: len(t) for hz, t in heard.items()})
        firsts = [min(heard[hz]) for hz in (440, 660, 880)]
        self.assertEqual(firsts, sorted(firsts))
        span = loud[-1][0] - loud[0][0]
        self.assertAlmostEqual(span, 1200, delta=150)
        gap = end["t"] - loud[-1][0]
        self.assertGreaterEqual(gap, 250, f"speaking ended {gap:.0f} ms after the last sound")
        self.assertLessEqual(gap, 450, f"speaking ended {gap:.0f} ms after the last sound")
        self.assertTrue(host.ok("voice_status")["reply"]["ttsLoaded"])
        # The engine exists: a preload emits nothing.
        host.ok("voice_init", loadTts=True)
        time.sleep(0.3)
        self.assertEqual(len(host.voice_events()), 4)

    def test_stop_silences_at_once(self):
        host = self.host()
        host.ok("voice_speak", text="tone:3000", interrupt=False)
        host.wait_event("voice-speaking", True)
        time.sleep(0.5)
        stop = host.ok("voice_stop_speaking")
        host.wait_event("voice-speaking", False)
        time.sleep(0.2)
        loud = self.recorder.loud()
        self.assertTrue(loud and loud[0][0] < stop["t"], "nothing played before the stop")
        silent_after = loud[-1][0] - stop["t"]
        self.assertLess(silent_after, 150, f"sound went on {silent_after:.0f} ms after the stop")
        # The player stays usable.
        host.ok("voice_speak", text="tone:300:880", interrupt=False)
        started = host.wait_event("voice-speaking", True, after=stop["t"])
        host.wait_event("voice-speaking", False, after=started["t"])
        self.assertTrue([t for t in self.recorder.heard(880) if t > stop["t"]])

    def test_interrupting_speak_drops_the_queue(self):
        host = self.host()
        host.ok("voice_speak", text="tone:1500:440", interrupt=False)
        host.ok("voice_speak", text="tone:1500:660", interrupt=False)
        host.wait_event("voice-speaking", True)
        time.sleep(0.3)
        cut = host.ok("voice_speak", text="tone:500:880", interrupt=True)
        host.wait_event("voice-speaking", False)
        self.assertEqual(self.recorder.heard(660), [], "the queued text was played")
        late_440 = [t for t in self.recorder.heard(440) if t > cut["t"] + 150]
        self.assertEqual(late_440, [], "the interrupted text went on")
        self.assertTrue([t for t in self.recorder.heard(880) if t > cut["t"]])
        self.assertEqual(host.events("voice-speaking")[0]["payload"], True)
        self.assertEqual(len(host.events("voice-speaking")), 2)

    def test_stop_during_synthesis_plays_none_of_that_text(self):
        host = self.host()
        host.ok("voice_speak", text="delay:600 tone:500:440", interrupt=False)
        host.wait_for(lambda e: e["event"] == "engine", what="the synthesis to start")
        time.sleep(0.2)
        host.ok("voice_stop_speaking")
        host.ok("voice_speak", text="tone:300:880", interrupt=False)
        host.wait_event("voice-speaking", False)
        self.assertEqual(self.recorder.heard(440), [], "the stopped text was played")
        self.assertTrue(self.recorder.heard(880))

    def test_nul_cuts_the_text_and_odd_results_keep_the_thread(self):
        host = self.host()
        for text in ["tone:200:440\u0000tone:2000:660", "empty", "fail", "tone:200:880"]:
            host.ok("voice_speak", text=text, interrupt=False)
        host.wait_event("voice-speaking", False)
        self.assertEqual([e["payload"]["text"] for e in host.events("engine")],
                         ["tone:200:440", "empty", "fail", "tone:200:880"])
        self.assertEqual([e["payload"] for e in host.events("voice-error")],
                         [{"text": "TTS generation failed"}])
        self.assertEqual(self.recorder.heard(660), [], "text after the NUL was spoken")
        self.assertTrue(self.recorder.heard(880))
        self.assertNotIn("respawning", host.stderr())


def main():
    global HOST
    known, argv = integration_support.parse_arguments("host")
    HOST = os.path.abspath(known.host)
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
