"""What the integration test drivers share: their command line, HTTP over a Unix socket, waiting
for a test server's socket and stopping the processes a test started.

A driver imports it from its own directory:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import integration_support
"""

import argparse
import http.client
import json
import socket
import subprocess
import sys
import time


def parse_arguments(*required, optional=()):
    """The options named in `required` (each given as --name VALUE, all needed) and in
    `optional` (the empty text when not given), and the rest of the command line, as the argv for
    unittest.main. An option "--with-xvfb" is read as `options.with_xvfb`."""
    parser = argparse.ArgumentParser()
    for name in required:
        parser.add_argument(f"--{name}", required=True)
    for name in optional:
        parser.add_argument(f"--{name}", default="")
    options, rest = parser.parse_known_args()
    return options, [sys.argv[0]] + rest


class UnixHTTPConnection(http.client.HTTPConnection):
    """HTTP/1.1 to the server at the Unix socket `path`; `timeout` bounds connect and reads."""

    def __init__(self, path, timeout):
        super().__init__("localhost", timeout=timeout)
        self.socket_path = path

    def connect(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(self.timeout)
        self.sock.connect(self.socket_path)


def post(socket_path, path, body, timeout, headers=None):
    """(status, body text) of one POST on its own connection; `body` is bytes or a JSON value."""
    if not isinstance(body, bytes):
        body = json.dumps(body).encode()
    connection = UnixHTTPConnection(socket_path, timeout)
    try:
        connection.request("POST", path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, response.read().decode()
    finally:
        connection.close()


def wait_until_serving(socket_path, process, seconds=10):
    """True once the socket takes a connection; False when `process` ends first or `seconds`
    pass."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(socket_path)
                return True
            except OSError:
                pass
        if process.poll() is not None:
            return False
        time.sleep(0.02)
    return False


def stop_process(process, grace=5):
    """Ends `process` with SIGTERM, or SIGKILL when it has not ended after `grace` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
