#!/usr/bin/python3
"""Speech output latency: from a voice_speak command to the first audible sample on the null
sink's monitor (the player's latency, parec's own included, so the figure errs high), and the
time the command itself takes on the calling thread.

With a speech model in the resource directory (--resources DIR, else DEVODIZ_RESOURCE_DIR:
DIR/models/kokoro-en-v0_19 holding model.onnx) the host runs the real speech runtime and speaks
a sentence, so the figure includes synthesis. Without one it falls back to the test host's tone
engine and says so on every line: that figure is the player's path alone, not speech.

    scripts/with-sound-server /usr/bin/python3 bench/voice_latency.py \
        --host build/<dir>/voice_test_host [--resources DIR] [--runs 20]

Goals: first sample under 100 ms; the command under 1 ms. The load average is printed beside.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "integration", "voice"))
import test_voice  # noqa: E402  (the host driver and the recorder)


def load():
    with open("/proc/loadavg", encoding="ascii") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--resources", default=os.environ.get("DEVODIZ_RESOURCE_DIR", ""))
    parser.add_argument("--runs", type=int, default=20)
    options = parser.parse_args()
    test_voice.HOST = os.path.abspath(options.host)
    model = os.path.join(options.resources, test_voice.MODELS, "model.onnx")
    real = bool(options.resources) and os.path.isfile(model)
    if real:
        what = "speech synthesis (the speech runtime with its model)"
        first_text, text = "Ready.", "The meeting starts in five minutes."
    else:
        what = (f"the TONE ENGINE, not speech synthesis: no speech model at "
                f"{model if options.resources else '(no resource directory given)'}")
        first_text, text = "tone:200", "tone:150"
    print(f"measuring {what}; load average {load()}")

    with tempfile.TemporaryDirectory() as scratch:
        resources = options.resources if real else scratch
        if not real:
            os.makedirs(os.path.join(resources, test_voice.MODELS))
        env = dict(os.environ, DEVODIZ_RESOURCE_DIR=resources)
        recorder = test_voice.Recorder()
        host = test_voice.Host(env, engine="runtime" if real else "tone")
        try:
            # The first text also creates the engine and sets the device up; not counted.
            host.ok("voice_speak", text=first_text, interrupt=False)
            host.wait_event("voice-speaking", False)
            latencies, command_us = [], []
            for _ in range(options.runs):
                reply = host.ok("voice_speak", text=text, interrupt=False)
                started = reply["t"] - reply["us"] / 1000.0
                command_us.append(reply["us"])
                host.wait_event("voice-speaking", False, after=reply["t"])
                first = min((t for t, _ in recorder.loud() if t > started), default=None)
                if first is not None:
                    latencies.append(first - started)
                time.sleep(0.05)
        finally:
            host.close()
            recorder.stop()

    def line(name, values, unit):
        values = sorted(values)
        p95 = values[min(len(values) - 1, int(len(values) * 0.95))]
        print(f"{name}: median {statistics.median(values):.2f} {unit}, p95 {p95:.2f} {unit}, "
              f"max {values[-1]:.2f} {unit} ({len(values)} runs)")

    engine = "speech" if real else "TONE ENGINE"
    line(f"voice_speak to first audible sample ({engine})", latencies, "ms")
    line(f"voice_speak command ({engine})", command_us, "us")
    print(f"load average after: {load()}")
    return 0 if latencies and statistics.median(latencies) < 100 else 1


if __name__ == "__main__":
    sys.exit(main())
