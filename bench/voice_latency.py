#!/usr/bin/python3
"""Speech output latency with the tone engine: from a voice_speak command to the first audible
sample on the null sink's monitor (the player's latency, parec's own included, so the figure
errs high), and the time the command itself takes on the calling thread.

    scripts/with-sound-server /usr/bin/python3 bench/voice_latency.py \
        --host build/<dir>/voice_test_host [--runs 20]

Goals: first sample under 100 ms; the command under 1 ms.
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--runs", type=int, default=20)
    options = parser.parse_args()
    test_voice.HOST = os.path.abspath(options.host)

    with tempfile.TemporaryDirectory() as resources:
        os.makedirs(os.path.join(resources, test_voice.MODELS))
        env = dict(os.environ, DEVODIZ_RESOURCE_DIR=resources)
        recorder = test_voice.Recorder()
        host = test_voice.Host(env)
        try:
            # The first text also creates the engine and sets the device up; not counted.
            host.ok("voice_speak", text="tone:200", interrupt=False)
            host.wait_event("voice-speaking", False)
            latencies, command_us = [], []
            for _ in range(options.runs):
                reply = host.ok("voice_speak", text="tone:150", interrupt=False)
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

    line("voice_speak to first audible sample", latencies, "ms")
    line("voice_speak command", command_us, "us")
    return 0 if latencies and statistics.median(latencies) < 100 else 1


if __name__ == "__main__":
    sys.exit(main())
