#!/usr/bin/env python3
"""The independent harness: one line per figure (value, budget, both sides' raw numbers).
Usage: harness.py BIN_DIR [--only NAME,...] [--quick]"""
import argparse, os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure as M
from measure import med


def uptime():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def line(name, value, budget, detail, ok=None):
    if ok is None and value is not None and budget is not None:
        ok = value <= budget
    mark = "" if ok is None else ("within" if ok else "MISSED")
    v = "n/a" if value is None else f"{value:.3f}"
    b = "reported" if budget is None else f"<= {budget:g}"
    print(f"{name:<58} {v:>8}  {b:<9} {mark:<7} {detail}", flush=True)


def fmt(xs, unit="", d=2):
    return "[" + " ".join(f"{x:.{d}f}" for x in xs) + "]" + unit


def snapshot(bindir, tmp):
    """A copy of the executables taken at the start, so that a rebuild of the tree during the run
    does not mix two builds in one report."""
    out = os.path.join(tmp, "bin")
    os.makedirs(out)
    for name in ["zephrax", "zqstart", "zqmeteo", "zqproj", "zqfield", "zqcross", "zqtrack", "zqguide",
                 "zqlog", "zqmap"]:
        src = os.path.join(bindir, name)
        if os.path.islink(src):
            os.symlink(os.readlink(src), os.path.join(out, name))
        elif os.path.exists(src):
            shutil.copy2(src, out)
    st = os.stat(os.path.join(bindir, "zephrax"))
    print(f"# zephrax {st.st_size} bytes, modified {time.strftime('%Y-%m-%d %H:%M:%S UTC', time.gmtime(st.st_mtime))}")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bindir", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "bin"))
    ap.add_argument("--only", default="startup,memory,handover,animations,echo,logs")
    ap.add_argument("--snapshot", action="store_true",
                    help="use a copy of BIN_DIR taken at the start (safe from a rebuild during the run; "
                         "the copy's resident pages differ: about +100 KiB VmHWM)")
    ap.add_argument("--quick", action="store_true", help="fewer rounds, no 10^6-line log")
    a = ap.parse_args()
    only = set(a.only.split(","))
    bindir = os.path.abspath(a.bindir)
    tmp = tempfile.mkdtemp(prefix="indep-")
    source = bindir
    if a.snapshot:
        bindir = snapshot(bindir, tmp)
    q = a.quick
    print(f"# independent harness on {source} (used: {bindir})  {time.strftime('%Y-%m-%d %H:%M:%S UTC', time.gmtime())}")
    print(f"# uptime at start: {uptime()}", flush=True)

    groups = []

    def group(fn):
        groups.append(fn)
        return fn

    st, whole = None, None

    @group
    def startup_group():
        nonlocal st
        if not ("startup" in only or "memory" in only):
            return
        rounds = 5 if q else 11
        st = M.startup(bindir, rounds)
        z, l, d = med(st["zqstart"]), med(st["least"]), med(st["dialog"])
        zm, lm, dm = min(st["zqstart"]), min(st["least"]), min(st["dialog"])
        if "startup" in only:
            line("start-up zqstart / least ncursesw program", z / l, 1.25,
                 f"{z:.2f} vs {l:.2f} ms (median of {rounds}; least of them {zm / lm:.3f}; zqstart {M.fmt_list(st['zqstart'])}, least {M.fmt_list(st['least'])})")
            line("start-up zqstart / dialog --msgbox", z / d, 0.9,
                 f"{z:.2f} vs {d:.2f} ms (least of them {zm / dm:.3f}; dialog {M.fmt_list(st['dialog'])})")
    @group
    def memory_group():
        nonlocal whole
        if "memory" in only or "logs" in only:
            whole = M.whole_run(bindir)
        if "memory" not in only or st is None:
            return
        zh, dh = med(st["zqstart_hwm"]), med(st["dialog_hwm"])
        line("peak memory zqstart first prompt / dialog --msgbox", zh / dh, 1.15,
             f"VmHWM {zh:.0f} vs {dh:.0f} KiB (least ncursesw program {med(st['least_hwm']):.0f} KiB)")
        wh = whole["hwm_last_question"]
        line("peak memory after the whole run / dialog --msgbox", wh / dh, 1.25,
             f"VmHWM {wh} vs {dh:.0f} KiB at the last question; {whole['hwm_to_exit']} KiB up to the exit "
             f"(ratio {whole['hwm_to_exit'] / dh:.3f}); walk {whole['walk_ms']:.0f} ms at time scale 0, "
             f"{whole['bytes']} bytes, exit status {whole['exit']}, {len(whole['log_lines'])} log lines")
        busy = whole["busy"]
        line("prompts of the whole run where a thread ran in 100 ms", len(busy), 0,
             f"of {whole['prompts']} prompts at time scale 0" +
             (": " + "; ".join(f"{p!r} {r}" for p, r in busy[:8]) if busy else ""))
    @group
    def handover_group():
        if not "handover" in only:
            return
        rounds = 9 if q else 21
        h = M.handover(bindir, rounds)
        sc, rp, bw, tg = med(h["screen"]), med(h["replaced"]), med(h["bare"]), med(h["title_gone"])
        print(f"# uptime after hand-over: {uptime()}", flush=True)
        line("hand-over key->ZQMETEO's screen / bare atomic write", sc / bw, 1.4,
             f"{sc:.2f} vs {bw:.2f} ms (median of {rounds}; title gone {tg:.2f} ms; state file {med(h['size']):.0f} B;"
             f" hand-over {M.fmt_list(h['screen'])}, bare {M.fmt_list(h['bare'])})")
        br = med(h["bare_rename"])
        line("hand-over key->state file replaced / bare write to its rename", rp / br, 1.4,
             f"{rp:.2f} vs {br:.2f} ms (replaced {M.fmt_list(h['replaced'])}; against the bare write's "
             f"whole time {rp / bw:.3f})")
    @group
    def animations_group():
        if not "animations" in only:
            return
        rounds = 2 if q else 5
        box = [M.inputs_box_round(bindir, r, tmp) for r in range(rounds)]
        ar, fr = med([x["rate"] for x in box]), med([x["floor"] for x in box])
        ar_box, tw_rates = ar, {}
        line("inputs box processor time, steady / 60-frames floor", ar / fr, 1.3,
             f"{ar:.3f} vs {fr:.3f} ms/s (median of {rounds}; box {M.fmt_list([x['rate'] for x in box], 3)}, "
             f"floor {M.fmt_list([x['floor'] for x in box], 3)}; {box[0]['frames']} frames over {box[0]['dur_ms']:.0f} ms; "
             f"from 0.25 s after the key instead: {med([x['rate_from_key'] for x in box]):.3f} ms/s)")
        for program in ("ZQPROJ", "ZQCROSS", "ZQTRACK"):
            tw = [M.twinkle_round(bindir, program, r, tmp) for r in range(rounds)]
            ar, fr = med([x["rate"] for x in tw]), med([x["floor"] for x in tw])
            tw_rates[program] = ar
            line(f"{program} closing twinkle processor time, steady / floor", ar / fr, 1.3,
                 f"{ar:.3f} vs {fr:.3f} ms/s (twinkle {M.fmt_list([x['rate'] for x in tw], 3)}, "
                 f"floor {M.fmt_list([x['floor'] for x in tw], 3)}; {tw[0]['frames']} frames over {tw[0]['dur_ms']:.0f} ms)")
        home = M.fresh_home("pause")
        pauses = [M.dialog_pause_rate(home) for _ in range(rounds)]
        line("inputs box / dialog --pause, steady (BENCHMARKS' peer)", ar_box / med(pauses), 4,
             f"{ar_box:.3f} vs {med(pauses):.3f} ms/s (dialog {M.fmt_list(pauses, 3)}); twinkles "
             + ", ".join(f"{p} {r / med(pauses):.2f}" for p, r in tw_rates.items()))
        print(f"# uptime after animations: {uptime()}", flush=True)
    @group
    def echo_group():
        if not "echo" in only:
            return
        n = 31 if q else 61
        zq, dl = M.key_to_echo(bindir, n)
        z, d = med(zq), med(dl)
        line("key-to-echo p50 zqstart date prompt / dialog --inputbox", z / d, 1.1,
             f"{z:.3f} vs {d:.3f} ms ({n} keys each; p90 {sorted(zq)[int(n * .9)]:.3f} vs {sorted(dl)[int(n * .9)]:.3f} ms)")
    @group
    def logs_group():
        if "logs" in only:
            templates = whole["log_lines"] if whole and whole["log_lines"] else [M.README_LINE]
            M.log_figures(bindir, templates, line, quick=q)

    for fn in groups:
        try:
            fn()
        except Exception as e:  # one figure's failure is reported, the others still run
            print(f"FAILED {fn.__name__}: {type(e).__name__}: {str(e)[:2000]}", flush=True)
    shutil.rmtree(tmp, ignore_errors=True)
    M.remove_homes()
    print(f"# uptime at end: {uptime()}", flush=True)


if __name__ == "__main__":
    main()
