#!/usr/bin/env python3
"""README's example log line and docs/default-ahf.jsonl are what a run of the default AHF
assessment writes to the assessment log, the machine's and the run clock's times, the run id and
the host aside.

Usage: readme_log_line.py BIN_DIR SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

# The first assessment of an AHF transfer break on the default meteorology, to its result.
KEYS = """SPACE y SPACE 2 y SPACE SPACE
SPACE y
SPACE 1 1 SPACE SPACE n n s
"""
ASIDE = ("machine_time", "date", "time", "run_id", "host")


def comparable(line, where):
    try:
        value = json.loads(line)
    except json.JSONDecodeError as e:
        sys.exit(f"{where}: not a JSON line: {e}")
    for key in ASIDE:
        if key not in value:
            sys.exit(f"{where}: no {key}")
        del value[key]
    # The keys in the order the log writes them.
    return json.dumps(value)


def readme_example(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## The assessment log\n", 1)[1].split("\n## ", 1)[0]
    lines = [l.strip() for l in section.splitlines() if l.startswith("    {")]
    if len(lines) != 1:
        sys.exit(f"{readme}: {len(lines)} example lines in 'The assessment log', not 1")
    return lines[0]


def main():
    bin_dir, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        keys = os.path.join(scratch, "default-ahf.keys")
        with open(keys, "w") as f:
            f.write(KEYS)
        env = dict(os.environ, ZEPHRAX_STATE_DIR=os.path.join(scratch, "state"),
                   ZEPHRAX_PRINTER=os.path.join(scratch, "printer.prn"), XDG_CONFIG_HOME=scratch)
        env.pop("ZEPHRAX_EXERCISE", None)
        run = subprocess.run([os.path.join(bin_dir, "zqstart"), "--keys", keys], cwd=scratch, env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"the run ended with {run.returncode}: {run.stderr}{run.stdout}")
        with open(os.path.join(scratch, "state", "assessments.jsonl"), encoding="utf-8") as f:
            written = f.read().splitlines()
    if len(written) != 1:
        sys.exit(f"the run wrote {len(written)} log lines, not 1")
    expected = comparable(written[0], "the run's line")
    failed = False
    shown = {
        "README.md": readme_example(os.path.join(source, "README.md")),
        "docs/default-ahf.jsonl": open(os.path.join(source, "docs", "default-ahf.jsonl"), encoding="utf-8").read(),
    }
    for name, line in shown.items():
        if comparable(line.strip(), name) != expected:
            print(f"{name} shows\n  {line.strip()}\nbut the run writes\n  {written[0]}", file=sys.stderr)
            failed = True
    sys.exit(1 if failed else 0)


main()
