#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/corpus/<target>/seed-*.

Seeds are small, valid (or nearly valid) examples of each input, so that the fuzzer starts from
the protocol instead of guessing it. Reproducers of findings are kept beside them under names of
their own and are never touched here.

    tests/fuzz/make-seeds.py
"""

import base64
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
FIXTURES = os.path.join(HERE, "..", "fixtures")


def write(target, name, data):
    directory = os.path.join(CORPUS, target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "seed-" + name), "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def http1():
    # First byte: the client's write size (0: one write).
    post = b"POST /network/wifi_status HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2\r\n\r\n{}"
    write("http1", "post", b"\x00" + post)
    write("http1", "pipelined", b"\x00" + post + b"GET / HTTP/1.1\r\n\r\n" + post.replace(
        b"wifi_status", b"toggle_wifi").replace(b"{}", b"[]"))
    chunked = (b"POST /audio/set_volume HTTP/1.1\r\nHost: localhost\r\n"
               b"Transfer-Encoding: chunked\r\n\r\n7\r\n{\"level\r\n4;ext=1\r\n\":5}\r\n"
               b"0\r\nX-Trailer: t\r\n\r\n")
    write("http1", "chunked", b"\x00" + chunked)
    write("http1", "chunked-bytewise", b"\x01" + chunked)
    write("http1", "continue", b"\x00POST /audio/set_sink HTTP/1.1\r\nExpect: 100-continue\r\n"
          b"Content-Length: 13\r\n\r\n{\"sink\":\"x\"}\n")
    write("http1", "http10", b"\x03POST /health/check HTTP/1.0\r\nConnection: keep-alive\r\n"
          b"Content-Length: 0\r\n\r\nPOST /nowhere HTTP/1.0\r\n\r\n")
    write("http1", "refused-body", b"\x00PUT /power/lock HTTP/1.1\r\nContent-Length: 5\r\n\r\n"
          b"abcdePOST /power/lock HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
    # Framing that a server must answer and close on: a chunk-size line or trailer that never
    # ends, a transfer coding it does not implement, a chunk line ended by a bare LF.
    head = b"POST /network/wifi_status HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
    write("http1", "long-chunk-line", b"\x00" + head + b"1" * 12000)
    write("http1", "long-trailer", b"\x00" + head + b"0\r\nX: " + b"t" * 12000)
    write("http1", "gzip-chunked", b"\x00" + head.replace(b"chunked", b"gzip, chunked")
          + b"2\r\n{}\r\n0\r\n\r\n")
    write("http1", "bare-lf-chunk", b"\x00" + head + b"2\n{}\n0\n\n")


def h2_frame(kind, flags, stream, payload=b""):
    return len(payload).to_bytes(3, "big") + bytes([kind, flags]) + stream.to_bytes(4, "big") + payload


def h2_literal(index, value):
    # Literal header field with incremental indexing, name from the static table.
    return bytes([0x40 | index, len(value)]) + value


def http2():
    settings = h2_frame(4, 0, 0)
    ack = h2_frame(4, 1, 0)
    block = b"\x83\x86" + h2_literal(4, b"/network/wifi_status") + h2_literal(1, b"localhost")
    headers = h2_frame(1, 4, 1, block)
    data = h2_frame(0, 1, 1, b"{}")
    write("http2", "post", b"\x00" + settings + ack + headers + data)
    write("http2", "post-bytewise", b"\x01" + settings + headers + data)
    get = h2_frame(1, 5, 3, b"\x82\x86\x84" + h2_literal(1, b"localhost"))
    split = h2_frame(1, 0, 5, block[:6]) + h2_frame(9, 4, 5, block[6:])
    write("http2", "streams", b"\x00" + settings + get + split + h2_frame(0, 0, 5, b"{\"a\"")
          + h2_frame(8, 0, 5, (100).to_bytes(4, "big")) + h2_frame(0, 1, 5, b":1}")
          + headers + h2_frame(3, 0, 1, (8).to_bytes(4, "big")))
    write("http2", "control", b"\x05" + h2_frame(4, 0, 0, (4).to_bytes(2, "big") + (1).to_bytes(4, "big"))
          + h2_frame(6, 0, 0, b"12345678") + h2_frame(8, 0, 0, (1 << 20).to_bytes(4, "big"))
          + headers + data + h2_frame(7, 0, 0, (1).to_bytes(4, "big") + (0).to_bytes(4, "big")))


def event_lines():
    # First byte: seeds the read sizes.
    write("event_lines", "events", b"\x07" + b'{"type":"SPAWN_UI","payload":{}}\n'
          b'{"type": "heartbeat"}\r\n\n   \n{"type":"heartbeat","payload":{}}\n'
          b' {"type" : "heartbeat"} \r\n{"type":"CHAT","payload":{"text":"caf\xc3\xa9 \xf0\x9f\x98\x80"}}\n'
          b"partial")
    write("event_lines", "invalid-utf8", b"\x2a" + b"\xff\xfe\n\xc3\n\xe2\x82\n\xf0\x9f\x98\n"
          b"\xed\xa0\x80\n\xc0\xaf\n\xe2\x80\xa8x\xc2\xa0\n")


def command_args():
    calls = {
        "pty_write": {"id": 1, "data": "ls\r"},
        "pty_spawn": {"id": 4294967295, "cols": 80, "rows": 65535},
        "voice_set_voice": {"speakerId": -2147483648, "speed": 1.25},
        "voice_speak": {"text": "hello", "interrupt": False},
        "proxy_http_request": {"method": "GET", "endpoint": "/api/health", "body": None},
        "proxy_http_stream": {"method": "POST", "endpoint": "/chat/stream", "body": "{}",
                              "streamId": "s1", "onChunk": "__CHANNEL__:7"},
        "browser_create": {"label": "tarni-browser-1", "url": "https://example.org/",
                           "x": 0, "y": 1.5, "width": 640, "height": 480},
        "browser_action": {"label": "tarni-browser-1", "action": {"kind": "click", "at": [1, 2]}},
        "wifi_status": {"args": None},
        "toplevel_activate": {"id": 4294967296},
        "cancel_http_stream": {"streamId": 5},
    }
    for name, args in calls.items():
        write("command_args", name, name.encode() + b"\x00" + json.dumps(args).encode())


def asset_ranges():
    # The path below the scope's home directory, a line feed, then the Range header.
    cases = {
        "range": "%2Fdocs%2Fa.txt\nbytes=10-19",
        "multi": "/docs/a.txt\nbytes=0-1, 34-35",
        "suffix": "/docs/media.bin\nbytes=-5",
        "open-end": "/docs/media.bin\nbytes=65000-",
        "whole": "/docs/to_a\n",
        "hidden-link": "/docs/to_hidden\nbytes=0-3",
        "outside-link": "/docs/to_outside\n",
        "outside-dir": "/docs/outside_dir/secret.txt\n",
        "parent": "/docs/..%2F..%2Foutside/secret.txt\n",
        "hidden": "%2F.hidden%2Fsecret.txt\n",
        "loop": "/docs/loop\n",
        "empty-file": "/docs/empty\nbytes=0-0",
        "unsatisfiable": "/docs/a.txt\nbytes=40-50",
    }
    for name, text in cases.items():
        write("asset_ranges", name, text)


def updater():
    with open(os.path.join(FIXTURES, "minisign", "artifact.bin.minisig"), "rb") as f:
        signature = f.read()
    answer = {"version": "0.1.11", "notes": "n", "pub_date": "2026-12-16T00:00:00Z",
              "platforms": {"linux-x86_64": {"url": "https://updates.invalid/shell",
                                             "signature": base64.b64encode(signature).decode()}}}
    write("updater", "signed", signature + b"\x00" + json.dumps(answer).encode())
    with open(os.path.join(FIXTURES, "minisign", "key.pub"), "rb") as f:
        write("updater", "key", f.read() + b"\x00{}")


def manifest():
    with open(os.path.join(HERE, "..", "..", "manifest", "devodiz.json"), "rb") as f:
        write("manifest", "devodiz", f.read())


if __name__ == "__main__":
    http1()
    http2()
    event_lines()
    command_args()
    asset_ranges()
    updater()
    manifest()
