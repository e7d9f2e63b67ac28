#!/usr/bin/python3
"""A scripted HTTP/1.1 server on a Unix socket, for the agent client's tests.

Connection N plays entry N of the script (the last entry again once they run out, or nothing
when "repeat_last" is false: the connection is closed at once). Each entry gives the status,
the body framing ("chunked", "length" or "close") and the writes, each with a pause before it,
so that a test controls exactly how the bytes reach the client. Every request head is appended
to the log file as one JSON line.

usage: scripted_http_server.py SOCKET SCRIPT.json LOG
"""
import json
import os
import socket
import sys
import time


def piece_bytes(piece):
    if "hex" in piece:
        return bytes.fromhex(piece["hex"])
    if "repeat" in piece:
        return piece["repeat"].encode() * piece["times"]
    return piece["text"].encode()


def read_head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        more = conn.recv(65536)
        if not more:
            return None
        data += more
    return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def play(conn, entry):
    writes = [(p.get("delay_ms", 0) / 1000.0, piece_bytes(p)) for p in entry.get("writes", [])]
    framing = entry.get("framing", "chunked")
    status = entry.get("status", 200)
    head = f"HTTP/1.1 {status} Scripted\r\nContent-Type: application/x-ndjson\r\n"
    if framing == "chunked":
        head += "Transfer-Encoding: chunked\r\n"
    elif framing == "length":
        head += f"Content-Length: {sum(len(b) for _, b in writes)}\r\n"
    else:
        head += "Connection: close\r\n"
    conn.sendall((head + "\r\n").encode())
    for delay, data in writes:
        time.sleep(delay)
        if framing == "chunked":
            conn.sendall(b"%x\r\n" % len(data) + data + b"\r\n")
        else:
            conn.sendall(data)
    if framing == "chunked" and not entry.get("truncate", False):
        conn.sendall(b"0\r\n\r\n")
    time.sleep(entry.get("hold_ms", 0) / 1000.0)


def main():
    path, script_path, log_path = sys.argv[1:4]
    with open(script_path) as f:
        script = json.load(f)
    entries = script["connections"]
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    served = 0
    while True:
        conn, _ = server.accept()
        with conn:
            head = read_head(conn)
            with open(log_path, "a") as log:
                log.write(json.dumps({"head": head, "at": time.time()}) + "\n")
            if head is None:
                continue
            if served < len(entries):
                entry = entries[served]
            elif script.get("repeat_last", True):
                entry = entries[-1]
            else:
                entry = None
            served += 1
            if entry is not None:
                try:
                    play(conn, entry)
                except (BrokenPipeError, ConnectionResetError):
                    pass


if __name__ == "__main__":
    main()
