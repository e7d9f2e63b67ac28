"""What the voice test drivers share: a host process speaking the hosts' line protocol (one
JSON command per stdin line; replies and events, stamped with "t", one per stdout line), and
the sound environment of a sound server that is not running."""

import json
import os
import queue
import subprocess
import tempfile
import threading
import time


def now_ms():
    """The hosts' clock: the monotonic clock in milliseconds."""
    return time.monotonic() * 1000.0


class HostProcess:
    """One host process; its stdout lines are collected as they come: events in order, replies
    in a queue. `hidden_event` names the host's own report that voice_events() leaves out."""

    def __init__(self, argv, env, timeout, hidden_event):
        self.timeout = timeout
        self.hidden_event = hidden_event
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr_file, text=True, bufsize=1)
        self.lines = []
        self.replies = queue.Queue()
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            line = json.loads(raw)
            if "event" in line:
                with self.changed:
                    self.lines.append(line)
                    self.changed.notify_all()
            else:
                self.replies.put(line)

    def call(self, cmd, **args):
        """Runs a command; returns the reply line ({"reply"} or {"error"}, with "t")."""
        self.process.stdin.write(json.dumps({"cmd": cmd, "args": args}) + "\n")
        self.process.stdin.flush()
        return self.replies.get(timeout=self.timeout)

    def ok_line(self, cmd, **args):
        """The reply line of a command that must succeed."""
        line = self.call(cmd, **args)
        if "error" in line:
            raise AssertionError(f"{cmd} failed: {line['error']}")
        return line

    def events(self, name=None, after=0.0):
        with self.changed:
            return [e for e in self.lines
                    if (name is None or e["event"] == name) and e["t"] >= after]

    def wait_for(self, predicate, timeout=None, what="an event"):
        timeout = self.timeout if timeout is None else timeout
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for e in self.lines:
                    if predicate(e):
                        return e
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(f"no {what} within {timeout} s; events: {self.lines}")
                self.changed.wait(left)

    def wait_event(self, name, payload=None, after=0.0, **kw):
        return self.wait_for(lambda e: e["event"] == name and e["t"] >= after and
                             (payload is None or e["payload"] == payload),
                             what=f"{name} {payload!r}", **kw)

    def voice_events(self, after=0.0):
        return [(e["event"], e["payload"]) for e in self.events(after=after)
                if e["event"] != self.hidden_event]

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode("utf-8", "replace")

    def close(self):
        """Ends the process; returns what it wrote on stderr."""
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(timeout=5)
        text = self.stderr()
        self.process.stdout.close()
        self.stderr_file.close()
        return text


def without_sound_server(tmp, env):
    """Points ALSA in `env` at a sound server that is not running and will not be started:
    a private HOME and XDG_RUNTIME_DIR under `tmp`, and none of the caller's server."""
    home = os.path.join(tmp, "home")
    runtime = os.path.join(tmp, "runtime")
    os.makedirs(os.path.join(home, ".config", "pulse"))
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n")
    with open(os.path.join(home, ".config", "pulse", "client.conf"), "w") as f:
        f.write("autospawn = no\n")
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
    for name in ("PULSE_SERVER", "PULSE_COOKIE", "PULSE_RUNTIME_PATH"):
        env.pop(name, None)
