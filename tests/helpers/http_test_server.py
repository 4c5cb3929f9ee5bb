#!/usr/bin/env python3
"""A loopback HTTP and HTTPS server for the HTTP client's tests.

    http_test_server.py --folder DIR

makes a test certificate authority and a certificate for 127.0.0.1 and localhost signed by it (with
the openssl command, in DIR), listens on 127.0.0.1 on two free ports (plain and TLS), then writes
DIR/server.txt: one line "HTTP_PORT HTTPS_PORT CA_FILE". It serves until it is killed or its parent
process ends (so a test that dies leaves no server behind).

Paths:
    GET  /text            200 text/plain, a short text
    GET  /big             200 text/plain, 200000 bytes sent in pieces
    GET  /image           200 image/png, a few bytes
    GET  /missing         404 text/html, a small page
    GET  /stall           sends nothing until the client gives up
    GET  /late            sends nothing for 2 s, then 200 text/plain "late but whole"
    GET  /slow/NAME       200, the file NAME of DIR in eight parts 150 ms apart (text/plain for
                          a .txt file, otherwise application/octet-stream)
    GET  /dated           200 with Last-Modified DATED (below); 304 when If-Modified-Since is not older
    GET  /redirect        302 to /text
    GET  /set-cookie      200, sets the cookie session=abc123
    GET  /show-cookie     200 text/plain, the Cookie header received (empty when none)
    GET  /headers         200 text/plain, the request's header lines
    POST /echo            200 text/plain: the Content-Type line, then the body received
    POST /multipart       200 text/plain: the verdict of Python's email parser on the multipart body
    POST /upload          200 text/plain: the Content-Type and the number of bytes received
    GET  http://...       (asked of it as a proxy) 407 asking for Basic credentials; with them 200
                          text/plain: "proxied", the address and the Proxy-Authorization received
    POST /slow-upload     as /upload, reading the body slowly (64 KiB every 50 ms)
"""
import argparse
import email.parser
import email.policy
import email.utils
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time

DATED = "Wed, 21 Oct 2015 07:28:00 GMT"


def make_certificates(folder):
    """The authority's certificate and the server's certificate and key, made with openssl."""
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem, "-days", "2",
        "-subj", "/CN=Loopback Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-out", pem,
        "-days", "2", "-extfile", ext)
    return ca_pem, pem, key


def multipart_verdict(content_type, body):
    """What Python's email parser makes of the body: "ok" and the parts, or the defects it found."""
    message = email.parser.BytesParser(policy=email.policy.default).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\nMIME-Version: 1.0\r\n\r\n" + body)
    defects = list(message.defects)
    lines = []
    if not message.is_multipart():
        return "not multipart\n"
    for part in message.iter_parts():
        defects += part.defects
        name = part.get_param("name", header="content-disposition")
        filename = part.get_param("filename", header="content-disposition")
        value = part.get_payload(decode=True) or b""
        lines.append(f"part name={name} filename={filename} value={value.decode('utf-8', 'replace')}")
    verdict = "ok" if not defects else "defects " + " ".join(type(d).__name__ for d in defects)
    return verdict + "\n" + "\n".join(lines) + "\n"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def reply_slowly(self, name):
        """A file of the server's folder in eight parts, 150 ms apart."""
        try:
            with open(name, "rb") as f:
                data = f.read()
        except OSError:
            self.reply(404, "no such file")
            return
        self.send_response(200)
        kind = "text/plain" if name.endswith(".txt") else "application/octet-stream"
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        chunk = max(1, (len(data) + 7) // 8)
        for start in range(0, len(data), chunk):
            time.sleep(0.15)
            self.wfile.write(data[start:start + chunk])
            self.wfile.flush()

    def read_body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_GET(self):
        path = self.path.split("?")[0]
        if path.startswith("http://"):
            credentials = self.headers.get("Proxy-Authorization")
            if credentials:
                self.reply(200, f"proxied {self.path} {credentials}")
            else:
                self.reply(407, "credentials wanted", headers=[("Proxy-Authenticate", 'Basic realm="test"')])
        elif path == "/text":
            self.reply(200, "hello from the loopback server")
        elif path == "/big":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "200000")
            self.end_headers()
            for _ in range(20):
                self.wfile.write(b"x" * 10000)
                self.wfile.flush()
                time.sleep(0.01)
        elif path.startswith("/slow/"):
            self.reply_slowly(os.path.join(self.server.folder, os.path.basename(path)))
        elif path == "/image":
            self.reply(200, b"\x89PNG\r\n\x1a\n", "image/png")
        elif path == "/missing":
            self.reply(404, "<html><body>not here</body></html>", "text/html")
        elif path == "/stall":
            time.sleep(60)
        elif path == "/late":
            time.sleep(2)
            self.reply(200, "late but whole")
        elif path == "/dated":
            since = self.headers.get("If-Modified-Since")
            if since and email.utils.parsedate_to_datetime(since) >= email.utils.parsedate_to_datetime(DATED):
                self.send_response(304)
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.reply(200, "dated content", headers=[("Last-Modified", DATED)])
        elif path == "/redirect":
            self.reply(302, "", headers=[("Location", "/text")])
        elif path == "/set-cookie":
            self.reply(200, "cookie set", headers=[("Set-Cookie", "session=abc123; Path=/")])
        elif path == "/show-cookie":
            self.reply(200, self.headers.get("Cookie", ""))
        elif path == "/headers":
            self.reply(200, "".join(f"{k}: {v}\n" for k, v in self.headers.items()))
        else:
            self.reply(404, "unknown path", "text/plain")

    def do_POST(self):
        path = self.path.split("?")[0]
        if path == "/slow-upload":
            left, received = int(self.headers.get("Content-Length", "0")), 0
            while left > 0:
                piece = self.rfile.read(min(left, 65536))
                if not piece:
                    return
                left -= len(piece)
                received += len(piece)
                time.sleep(0.05)
            self.reply(200, f"{self.headers.get('Content-Type', '')} {received}")
            return
        body = self.read_body()
        content_type = self.headers.get("Content-Type", "")
        if path == "/echo":
            self.reply(200, f"{content_type}\n".encode() + body)
        elif path == "/multipart":
            self.reply(200, multipart_verdict(content_type, body))
        elif path == "/upload":
            self.reply(200, f"{content_type} {len(body)}")
        else:
            self.reply(404, "unknown path")


def serve(server):
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    ca_pem, pem, key = make_certificates(args.folder)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        server.daemon_threads = True
        server.folder = args.folder
        threading.Thread(target=serve, args=(server,), daemon=True).start()
    info = os.path.join(args.folder, "server.txt")
    with open(info + ".part", "w") as f:
        f.write(f"{plain.server_address[1]} {secure.server_address[1]} {ca_pem}\n")
    os.rename(info + ".part", info)
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)


if __name__ == "__main__":
    sys.exit(main())
