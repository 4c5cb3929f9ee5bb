#!/usr/bin/env python3
"""The other program of web_server.u.

    web_server_client.py port OUTPUT
        writes a loopback port that nothing listens on (the system's choice) to OUTPUT.
    web_server_client.py fetch PORT OUTPUT
        sends one request to 127.0.0.1:PORT and writes every byte of the answer to OUTPUT as one
        line, in Python's bytes notation so that control bytes stay visible.
"""
import socket
import sys

if sys.argv[1] == "port":
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write(str(port))
    sys.exit(0)

port, output = int(sys.argv[2]), sys.argv[3]
try:
    with socket.create_connection(("127.0.0.1", port), timeout=60) as s:
        s.sendall(b"GET /hello?name=web HTTP/1.1\r\nHost: test\r\nX-Test: yes\r\n\r\n")
        answer = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
    text = repr(answer)
except OSError as error:
    # The script prints what it reads: a failed fetch then says why instead of printing nothing.
    text = f"no answer: {error!r}"
with open(output, "w", encoding="ascii") as f:
    f.write(text)
