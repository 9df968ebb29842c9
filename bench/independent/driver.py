"""Walks a session through steps as an operator would: waits for each prompt, then types."""
import os, shutil
from pty_session import Session, base_env


class WalkFailed(Exception):
    pass


def walk(s, steps, timeout=30.0, on_prompt=None):
    """Each prompt is looked for on a screen the program sent after the last key (or, where the key
    drew nothing within half a second, on the screen as it is)."""
    sent_hash, sent_at = None, 0
    for prompt, keys in steps:
        def fresh():
            return len(s.chunks) > sent_at or s.idle_since_send(0.5)
        if prompt == "@DEMO":
            ok = s.wait_until(lambda: fresh() and "A CHEMICAL PROCESSING PLANT" in s.vt.text(), timeout)
        elif prompt == "@CHANGE":
            ok = s.wait_until(lambda: s.vt.hash() != sent_hash, timeout)
        else:
            ok = s.wait_until(lambda: fresh() and prompt in s.vt.text(), timeout)
        if not ok:
            raise WalkFailed(f"waiting for {prompt!r}\n{s.vt.text()}")
        if on_prompt and not prompt.startswith("@"):
            on_prompt(prompt)
        if keys:
            s.send(keys)
            sent_hash, sent_at = s.vt.hash(), len(s.chunks)


def fresh_home(tag):
    home = f"/tmp/indep-home-{os.getpid()}-{tag}"
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home + "/state", mode=0o700)
    os.chmod(home, 0o700)
    return home


def zq_env(home, time_scale, extra=None):
    e = {"HOME": home, "ZEPHRAX_PRINTER": home + "/printer.prn", "ZEPHRAX_STATE_DIR": home + "/state",
         "ZEPHRAX_TIME_SCALE": str(time_scale), "XDG_CONFIG_HOME": home + "/config",
         "XDG_STATE_HOME": home + "/xstate"}
    if extra:
        e.update(extra)
    return base_env(e)


def start(bindir, program, home, time_scale, args=(), extra=None):
    return Session([os.path.join(bindir, program), *args], env=zq_env(home, time_scale, extra), cwd=home)


def remove_homes():
    for name in os.listdir("/tmp"):
        if name.startswith(f"indep-home-{os.getpid()}-"):
            shutil.rmtree(os.path.join("/tmp", name), ignore_errors=True)
