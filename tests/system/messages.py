#!/usr/bin/env python3
"""Every message of every command that quotes outside input (an argument, a keys file's token, a
settings file's line, a setting in the environment, a log's line, a file's name) reaches standard
error without a byte that could steer the terminal: valid UTF-8, no control character but the line
ends, no bidirectional control, and a huge value cut short.

Usage: messages.py BIN_DIR
"""
import os
import subprocess
import sys
import tempfile
import unicodedata

BIN = os.path.abspath(sys.argv[1])

# The hostile values: C0 (ESC, BEL), DEL, C1 as UTF-8 (CSI, OSC, ST) and alone, bytes that are
# not UTF-8, a right-to-left override, and a value far longer than a message.
HOSTILE = [
    b"\x1b[2J\x1b]0;owned\x07",
    b"\x7f\x08\x08",
    b"\xc2\x9b31m\xc2\x9d0;t\xc2\x9c",
    b"\x9b2J",
    b"\xff\xfe\xc0\xaf\xed\xa0\x80",
    b"abc\xe2\x80\xaeexe.txt",
    b"x" * 100_000,
]


def safe(err: bytes) -> str:
    """Why standard error is not safe for a terminal, or ''."""
    try:
        text = err.decode("utf-8")
    except UnicodeDecodeError as e:
        return f"not UTF-8 ({e})"
    for c in text:
        if c != "\n" and (unicodedata.category(c) == "Cc" or unicodedata.bidirectional(c) in
                          ("RLO", "LRO", "RLE", "LRE", "PDF", "RLI", "LRI", "FSI", "PDI")):
            return f"holds U+{ord(c):04X}"
    if max(len(line) for line in text.split("\n")) > 4400:
        return "a line longer than any message"
    return ""


def run(scratch, command, args, env=None, files=None):
    for name, content in (files or {}).items():
        path = os.path.join(scratch, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    base = {
        "PATH": "/usr/bin:/bin",
        "HOME": scratch,
        "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
        "ZEPHRAX_STATE_DIR": os.path.join(scratch, "state"),
        "ZEPHRAX_TIME_SCALE": "0",
        "ZEPHRAX_SITE_LATITUDE": "39.74",
        "ZEPHRAX_SITE_LONGITUDE": "-75.53",
    }
    base.update(env or {})
    encoded = {k.encode(): v if isinstance(v, bytes) else v.encode() for k, v in base.items()}
    done = subprocess.run([os.path.join(BIN, command).encode()] + args, env=encoded, cwd=scratch,
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=60)
    return done.returncode, done.stderr


def short(value):
    """A value that fits where the system bounds a name (a path component)."""
    return value[:200]


# Each message that quotes input: (what, command, arguments, environment, files) for a value.
MESSAGES = [
    ("an unknown option", "zqstart", lambda v: [b"--" + v], None, None),
    ("an unexpected argument", "zqstart", lambda v: [v], None, None),
    ("a keys file's token", "zqstart", lambda v: [b"--keys", b"drill.keys"], None,
     lambda v: {"drill.keys": b"SPACE " + v.replace(b" ", b"") + b"\n"}),
    ("a keys file's name", "zqstart", lambda v: [b"--keys", short(v)], None, None),
    ("a settings file's unknown key", "zqstart", lambda v: [], None,
     lambda v: {"config/zephrax/zephrax.conf": v.replace(b"=", b"") + b" = 1\n"}),
    ("a settings file's value", "zqstart", lambda v: [], None,
     lambda v: {"config/zephrax/zephrax.conf": b"site.name = " + v + b"\n"}),
    ("a setting's bad value", "zqstart", lambda v: [], None,
     lambda v: {"config/zephrax/zephrax.conf": b"time_scale = " + v[:4000] + b"\n"}),
    ("a setting in the environment", "zqstart", lambda v: [], lambda v: {"ZEPHRAX_TIME_SCALE": v}, None),
    ("zqlog's unknown option", "zqlog", lambda v: [b"--" + v], None, None),
    ("zqlog's damaged line", "zqlog", lambda v: [b"assessments.jsonl"], None,
     lambda v: {"assessments.jsonl": b'{"kind": "' + v + b"\n" + v + b"\n"}),
    ("zqlog's log name", "zqlog", lambda v: [short(v)], None, None),
    ("zqmap's unknown option", "zqmap", lambda v: [b"--" + v], None, None),
    ("zqmap's site latitude", "zqmap", lambda v: [b"--geojson", b"out.geojson"],
     lambda v: {"ZEPHRAX_SITE_LATITUDE": v}, None),
    ("zqmap's run", "zqmap", lambda v: [b"--geojson", b"out.geojson", b"--log", b"log.jsonl", b"--run", v],
     None, lambda v: {"log.jsonl": b'{"run_id": "ab"}\n'}),
    ("zqmap's index", "zqmap", lambda v: [b"--geojson", b"out.geojson", b"--index", v], None, None),
    ("zqprint's unknown option", "zqprint", lambda v: [b"--" + v], None, None),
    ("zqprint's stream name", "zqprint", lambda v: [short(v)], None, None),
    ("zqboard's unknown option", "zqboard", lambda v: [b"--" + v], None, None),
    ("zqboard's listen address", "zqboard", lambda v: [b"--listen", v], None, None),
    ("zqboard's listen setting", "zqboard", lambda v: [], lambda v: {"ZEPHRAX_BOARD_LISTEN": v}, None),
    ("zqboard's tiles setting", "zqboard", lambda v: [], lambda v: {"ZEPHRAX_BOARD_TILES": v}, None),
]

failures = 0
for what, command, args, env, files in MESSAGES:
    for value in HOSTILE:
        with tempfile.TemporaryDirectory() as scratch:
            status, err = run(scratch, command, args(value), env and env(value), files and files(value))
            problem = safe(err) or ("" if err else f"said nothing (status {status})")
            if problem:
                failures += 1
                print(f"FAIL: {what} ({command}) with {value[:40]!r}: {problem}: {err[:300]!r}",
                      file=sys.stderr)
sys.exit(1 if failures else 0)
