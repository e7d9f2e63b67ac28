#!/usr/bin/python3
"""Speech output latency: from a voice_speak command to the first audible sample on the null
sink's monitor (the player's latency, parec's own included, so the figure errs high), and the
time the command itself takes on the calling thread.

With a speech model in the resource directory (--resources DIR, else DEVODIZ_RESOURCE_DIR, else
the directory of the host, where the shell of the same build looks: DIR/models/kokoro-en-v0_19
holding every file the engine loads) the host runs the real speech runtime and speaks a
sentence, so the figure includes synthesis. Without one it falls back to the test host's tone
engine and says so, naming what is missing, on every line: that figure is the player's path
alone, not speech.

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

# What the speech engine loads from the model's folder; without any of them it cannot speak.
MODEL_FILES = ("model.onnx", "voices.bin", "tokens.txt", "espeak-ng-data")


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
    resources = os.path.abspath(options.resources or os.path.dirname(test_voice.HOST))
    model_dir = os.path.join(resources, test_voice.MODELS)
    missing = [name for name in MODEL_FILES if not os.path.exists(os.path.join(model_dir, name))]
    real = not missing
    if real:
        what = f"speech synthesis (the speech runtime with the model at {model_dir})"
        first_text, text = "Ready.", "The meeting starts in five minutes."
    else:
        what = (f"the TONE ENGINE, not speech synthesis: no speech model at {model_dir} "
                f"(missing {', '.join(missing)})")
        first_text, text = "tone:200", "tone:150"
    print(f"measuring {what}; load average {load()}")

    with tempfile.TemporaryDirectory() as scratch:
        if not real:
            resources = scratch
            os.makedirs(os.path.join(resources, test_voice.MODELS))
        env = dict(os.environ, DEVODIZ_RESOURCE_DIR=resources)
        recorder = test_voice.Recorder()
        host = test_voice.Host(env, engine="runtime" if real else "tone")
        try:
            # The first text also creates the engine and sets the device up; not counted.
            host.ok("voice_speak", text=first_text, interrupt=False)
            host.wait_for(lambda e: e["event"] in ("voice-speaking", "voice-error") and
                          e["payload"] is not True, what="the first text spoken")
            failed = host.events("voice-error")
            if failed:
                print(f"the speech engine failed, nothing measured: {failed[0]['payload']}")
                return 2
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
