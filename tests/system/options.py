#!/usr/bin/env python3
"""zqstart, zqlog, zqmap, zqprint and zqboard read their command lines the one way (getopt_long): the
same table of command lines gives the same answers from all five, and each help fits 80 columns.
An unknown, ambiguous or misused option is named with where to find help (exit status 2),
--opt=value and --opt value are one,
a unique beginning of a name will do but a longer word will not, "--" ends the options, and
--version names the command, its version, the copyright and the licence. zqlog and zqmap name
their log the same way, --log FILE.

Usage: options.py BIN_DIR VERSION LICENSE LOG
"""
import os
import re
import subprocess
import sys
import tempfile

BIN, VERSION, LICENSE, LOG = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], os.path.abspath(sys.argv[4])
HOLDER = re.search(r"Copyright \(c\) (.*)", open(LICENSE).read()).group(1)

# Each command's option that takes a value, one that takes none, and a beginning two of its
# options share (with them, as the message lists them).
COMMANDS = {
    "zqstart": ("keys", "exercise", ("--re", "'--resume', '--record'")),
    "zqlog": ("log", "json", None),
    "zqmap": ("log", None, ("--p", "'--png', '--pdf', '--plot'")),
    "zqprint": ("text", "follow", None),
    "zqboard": ("listen", None, ("--l", "'--log', '--listen'")),
}

failures = 0


def fail(what):
    global failures
    failures += 1
    print("FAIL: " + what, file=sys.stderr)


def run(scratch, command, args, stdin=b""):
    env = {"PATH": "/usr/bin:/bin", "HOME": scratch, "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
           "ZEPHRAX_STATE_DIR": os.path.join(scratch, "state"), "ZEPHRAX_TIME_SCALE": "0",
           "ZEPHRAX_SITE_LATITUDE": "39.74", "ZEPHRAX_SITE_LONGITUDE": "-75.53"}
    done = subprocess.run([os.path.join(BIN, command)] + args, env=env, cwd=scratch, input=stdin,
                          capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def usage_error(command, problem):
    return (2, "", f"{command}: {problem}\nTry '{command} --help'.\n")


version_lines = lambda command: (f"{command} (ZEPHRAX) {VERSION}\nCopyright (C) {HOLDER}\n"
                                 "License MIT <https://opensource.org/license/mit>.\n"
                                 "This is free software: you are free to change and redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n")

with tempfile.TemporaryDirectory() as scratch:
    for command, (valued, flag, shared) in COMMANDS.items():
        help_status, help_out, help_err = run(scratch, command, ["--help"])
        if help_status != 0 or not help_out.startswith(f"Usage: {command} ") or help_err:
            fail(f"{command} --help: {help_status} {help_err!r}")
        for line in help_out.splitlines():
            if len(line) > 80:
                fail(f"{command} --help: a line wider than 80 columns: {line!r}")
        # (arguments, the status, standard output and standard error expected)
        table = [
            (["--hel"], (0, help_out, "")),
            (["--version"], (0, version_lines(command), "")),
            (["--vers"], (0, version_lines(command), "")),
            (["--bogus"], usage_error(command, "unknown option '--bogus'")),
            (["--helpme"], usage_error(command, "unknown option '--helpme'")),
            (["-x"], usage_error(command, "unknown option '-x'")),
            (["--x\x1b[2J"], usage_error(command, "unknown option '--x?[2J'")),
            (["--help=yes"], usage_error(command, "option '--help' takes no value")),
            ([f"--{valued}"], usage_error(command, f"option '--{valued}' requires an argument")),
            ([f"--{valued}="], usage_error(command, f"option '--{valued}' requires an argument")),
            (["--bogus", "--help"], usage_error(command, "unknown option '--bogus'")),
        ]
        if flag:
            table.append(([f"--{flag}=1"], usage_error(command, f"option '--{flag}' takes no value")))
        if shared:
            table.append(([shared[0]], usage_error(command, f"option '{shared[0]}' is ambiguous: {shared[1]}")))
        for args, expected in table:
            got = run(scratch, command, args)
            if got != expected:
                fail(f"{command} {args}: {got!r}, not {expected!r}")
        # After "--" an option's name is an operand: no help is shown.
        status, out, err = run(scratch, command, ["--", "--help"])
        if status == 0 or "Usage:" in out or "'--help'" not in err and " --help" not in err:
            fail(f"{command} -- --help: {status} {out[:80]!r} {err!r}")

    # The log, named the same way by zqlog and zqmap: --log FILE, --log=FILE, a beginning of it.
    for form in (["--log", LOG], ["--log=" + LOG], ["--lo", LOG]):
        status, out, err = run(scratch, "zqlog", form)
        if status != 0 or len(out.splitlines()) != 2 or err:
            fail(f"zqlog {form}: {status} {out!r} {err!r}")
        status, out, err = run(scratch, "zqmap", form + ["--geojson=out.geojson", "--index=1"])
        if status != 0 or err or not os.path.exists(os.path.join(scratch, "out.geojson")):
            fail(f"zqmap {form} --geojson=out.geojson --index=1: {status} {err!r}")
    listed = run(scratch, "zqlog", ["--log", LOG])
    for same in ([LOG], ["--", LOG]):
        got = run(scratch, "zqlog", same)
        if got != listed:
            fail(f"zqlog {same}: {got!r}, not {listed!r}")
    if run(scratch, "zqlog", ["-"], stdin=open(LOG, "rb").read()) != listed:
        fail("zqlog - does not read standard input as the log")
    got = run(scratch, "zqlog", ["--log", LOG, LOG])
    if got != usage_error("zqlog", f"unexpected argument '{LOG}'"):
        fail(f"zqlog with the log named twice: {got!r}")
sys.exit(1 if failures else 0)
