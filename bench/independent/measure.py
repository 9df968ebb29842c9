"""The measurements, each side of a ratio taken the same way (see README in this folder)."""
import ctypes, glob, os, random, select, signal, statistics, struct, subprocess, time

from pty_session import Session, Vt, base_env, first_chunk_matching, now
from driver import walk, fresh_home, zq_env, start, remove_homes
import steps as S

HERE = os.path.dirname(os.path.abspath(__file__))
DIALOG = "/usr/bin/dialog"
LEAST = os.path.join(HERE, "leastcurses")
FLOOR = os.path.join(HERE, "floor60")
MEMRUN = os.path.join(HERE, "memrun")
med = statistics.median


def ms(ns):
    return ns / 1e6


# ---------------------------------------------------------------------------------------------
# Processor time of every thread of a process (schedstat's first field: ns on a processor).
def cpu_ns(pid):
    total = 0
    for p in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(p) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def run_counts(pid):
    """Each thread's count of times put on a processor (schedstat's third field)."""
    out = {}
    for p in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(p) as f:
                out[p.split("/")[-2]] = int(f.read().split()[2])
        except (OSError, ValueError, IndexError):
            pass
    return out


def sample_until(s, done, timeout, period=0.004):
    """Reads the session's output and samples its processor time about every period seconds
    until done() or the program's end. Returns [(t_ns, cpu_ns)]."""
    samples = []
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        c = cpu_ns(s.pid)
        if c:
            samples.append((now(), c))
        elif samples:
            break  # gone
        if done() or s.eof:
            break
        s.pump(period)
    return samples


def steady_rate(samples, t_start, t_end, margin_ns=250_000_000):
    """Processor time per second (ms/s) between t_start + margin and t_end - margin, from the
    first sample inside to the last sample inside."""
    inside = [x for x in samples if t_start + margin_ns <= x[0] <= t_end - margin_ns]
    if len(inside) < 2:
        return None
    (ta, ca), (tb, cb) = inside[0], inside[-1]
    return (cb - ca) / (tb - ta) * 1e3  # ns per ns -> ms per s


# ---------------------------------------------------------------------------------------------
# 1 and 2a. Start-up to the first complete screen, and peak memory there.
def first_complete_screen(argv, env, cwd=None, quiet_s=0.5, expect=None):
    """From the fork to the first chunk after which the emulated screen looks as it does once the
    program has gone quiet (its first complete screen). Returns (ms, VmHWM KiB)."""
    s = Session(argv, env=env, cwd=cwd)
    try:
        s.wait_until(lambda: len(s.chunks) > 0, 10)
        s.quiet(quiet_s, 10)
        hwm = s.vmhwm_kib()
        final = s.vt.hash()
        if expect and expect not in s.vt.text():
            raise RuntimeError(f"{argv[0]}: {expect!r} not on its screen\n{s.vt.text()}")
        i = first_chunk_matching(s.chunks, target_hash=final)
        return ms(s.chunks[i][0] - s.t0), hwm
    finally:
        s.close()


def startup(bindir, rounds):
    res = {"zqstart": [], "least": [], "dialog": [], "zqstart_hwm": [], "dialog_hwm": [], "least_hwm": []}
    for r in range(rounds):
        home = fresh_home(f"start-{r}")
        t, h = first_complete_screen([os.path.join(bindir, "zqstart")], zq_env(home, 1), cwd=home,
                                     expect=S.FIRST_PROMPT)
        res["zqstart"].append(t); res["zqstart_hwm"].append(h)
        t, h = first_complete_screen([LEAST], base_env({"HOME": home}), cwd=home,
                                     expect="The least ncursesw program.")
        res["least"].append(t); res["least_hwm"].append(h)
        t, h = first_complete_screen([DIALOG, "--msgbox", "The least dialog box.", "7", "40"],
                                     base_env({"HOME": home}), cwd=home, expect="OK")
        res["dialog"].append(t); res["dialog_hwm"].append(h)
    return res


# ---------------------------------------------------------------------------------------------
# 2b. Peak memory after one run through every program.
def whole_run(bindir):
    home = fresh_home("whole")
    s = start(bindir, "zqstart", home, 0)
    try:
        busy = []
        prompts = [0]

        def idle_check(prompt):
            """Once the prompt's screen is complete (nothing more for 30 ms): did any thread run
            in the next 100 ms?"""
            s.quiet(0.03)
            before = run_counts(s.pid)
            end = time.monotonic() + 0.1
            while time.monotonic() < end:
                s.pump(end - time.monotonic())
            after = run_counts(s.pid)
            prompts[0] += 1
            ran = {k: after[k] - before.get(k, 0) for k in after if after[k] != before.get(k, 0)}
            if ran:
                busy.append((prompt, ran))

        t = now()
        walk(s, S.WHOLE, on_prompt=idle_check)
        hwm_last_question = s.vmhwm_kib()
        walk_ms = ms(now() - t)
        s.send("s")
        hwm_exit = hwm_last_question
        while True:  # the run's end (paper finished, log, saved run), up to the process's exit
            st = s.status()
            if not st or st.get("State", "").startswith("Z"):
                break
            hwm_exit = max(hwm_exit, int(st.get("VmHWM", "0 kB").split()[0]))
            s.pump(0.001)
        s.wait_exit(10)
        log = os.path.join(home, "state", "assessments.jsonl")
        with open(log, "rb") as f:
            lines = f.read().splitlines()
        return {"prompts": prompts[0], "busy": busy, "hwm_last_question": hwm_last_question, "hwm_to_exit": hwm_exit, "walk_ms": walk_ms,
                "exit": s.exit_status, "log_lines": lines,
                "bytes": sum(len(d) for _, d in s.chunks)}
    finally:
        s.close()


# ---------------------------------------------------------------------------------------------
# 3. Hand-over: the title's key to ZQMETEO's first screen; and to the state file replaced.
IN_CLOSE_WRITE, IN_MOVED_TO = 0x8, 0x80
_libc = ctypes.CDLL(None, use_errno=True)


def inotify_watch(path):
    fd = _libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
    _libc.inotify_add_watch(fd, path.encode(), IN_MOVED_TO | IN_CLOSE_WRITE)
    return fd


def inotify_events(fd):
    out = []
    try:
        buf = os.read(fd, 65536)
    except BlockingIOError:
        return out
    i = 0
    while i + 16 <= len(buf):
        wd, mask, cookie, ln = struct.unpack_from("iIII", buf, i)
        name = buf[i + 16:i + 16 + ln].rstrip(b"\0").decode()
        out.append((mask, name))
        i += 16 + ln
    return out


def bare_atomic_write(dirfd, size):
    """open, write of size bytes, fsync, rename over the last, fsync of the directory (held open)."""
    data = b"x" * size
    t = now()
    fd = os.open("bare.tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC, 0o600, dir_fd=dirfd)
    os.write(fd, data)
    os.fsync(fd)
    os.close(fd)
    os.rename("bare.tmp", "bare.state", src_dir_fd=dirfd, dst_dir_fd=dirfd)
    t_rename = now()
    os.fsync(dirfd)
    return ms(now() - t), ms(t_rename - t)


def handover(bindir, rounds):
    res = {"screen": [], "title_gone": [], "replaced": [], "bare": [], "bare_rename": [], "size": []}
    size = 12 * 1024
    for r in range(rounds):
        home = fresh_home(f"hand-{r}")
        os.makedirs(home + "/bare")
        dirfd = os.open(home + "/bare", os.O_RDONLY | os.O_DIRECTORY)
        s = start(bindir, "zqstart", home, 0)
        try:
            walk(s, S.TO_TITLE)
            s.quiet(0.15)
            whole_, to_rename = bare_atomic_write(dirfd, size)
            res["bare"].append(whole_); res["bare_rename"].append(to_rename)
            ifd = inotify_watch(home + "/state")
            tk = s.send(" ")
            t_screen = t_gone = t_replaced = None
            end = time.monotonic() + 10
            while time.monotonic() < end and (t_screen is None or t_replaced is None):
                r_, _, _ = select.select([s.master, ifd], [], [], 0.1)
                t = now()
                if ifd in r_:
                    for mask, name in inotify_events(ifd):
                        if name == "run.state" and mask & IN_MOVED_TO and t_replaced is None:
                            t_replaced = t
                if s.master in r_:
                    for _ in s.pump(0):
                        text = s.vt.text()
                        if t_gone is None and S.TITLE not in text:
                            t_gone = s.chunks[-1][0]
                        if t_screen is None and S.METEO_FIRST in text:
                            t_screen = s.chunks[-1][0]
            os.close(ifd)
            if t_screen is None or t_replaced is None:
                raise RuntimeError("hand-over: ZQMETEO's screen or the state file's replacement not seen")
            size = os.stat(home + "/state/run.state").st_size
            s.quiet(0.1)
            whole_, to_rename = bare_atomic_write(dirfd, size)
            res["bare"].append(whole_); res["bare_rename"].append(to_rename)
            res["screen"].append(ms(t_screen - tk)); res["title_gone"].append(ms(t_gone - tk))
            res["replaced"].append(ms(t_replaced - tk)); res["size"].append(size)
        finally:
            s.close()
            os.close(dirfd)
    return res


# ---------------------------------------------------------------------------------------------
# 4. Animations' processor time, steady, against the 60-frames floor playing the same frames.
def frames_file(chunks, t_start, path):
    """The stream cut into 1/60 s frames from t_start, written for floor60."""
    frames = {}
    for t, d in chunks:
        slot = int((t - t_start) * 60 // 1_000_000_000)
        frames.setdefault(slot, bytearray()).extend(d)
    with open(path, "wb") as f:
        for slot in sorted(frames):
            f.write(b"%d %d\n" % (slot, len(frames[slot])))
            f.write(frames[slot])
    return len(frames)


def floor_rate(frames_path, home):
    s = Session([FLOOR, frames_path], env=base_env({"HOME": home}), live=False)
    try:
        samples = sample_until(s, lambda: False, 60)
        s.wait_exit(5)
        t_first, t_last = s.chunks[0][0], s.chunks[-1][0]
        return steady_rate(samples, t_first, t_last), ms(t_last - t_first)
    finally:
        s.close()


def animation_record(s, tk, samples, start_pred, end_marker=None, end_text=None):
    """The animation's chunks (start to end), start and end times, and its steady rate."""
    after = [(t, d) for t, d in s.chunks if t >= tk]
    before = [(t, d) for t, d in s.chunks if t < tk]
    vt = Vt()
    for _, d in before:
        vt.feed(d)
    i_start = i_end = None
    for i, (t, d) in enumerate(after):
        vt.feed(d)
        if i_start is None and start_pred(vt.text()):
            i_start = i
        if i_start is not None:
            if end_marker is not None and end_marker in d:
                i_end = i
                break
            if end_text is not None and end_text in vt.text():
                i_end = i
                break
    vt.close()
    if i_start is None or i_end is None:
        raise RuntimeError("animation start or end not seen")
    anim = after[i_start:i_end + 1]
    if end_marker is not None:  # leaving the alternate screen and what follows are not its frames
        t, d = anim[-1]
        anim[-1] = (t, d[:d.index(end_marker)])
    t_start, t_end = anim[0][0], anim[-1][0]
    return anim, t_start, t_end, steady_rate(samples, t_start, t_end), steady_rate(samples, tk, t_end)


def inputs_box_round(bindir, r, tmp):
    home = fresh_home(f"box-{r}")
    s = start(bindir, "zqstart", home, 1)
    try:
        walk(s, S.START_UP[:4])
        s.wait_text("CHOICE (Y/N) ?")
        s.quiet(0.1)
        tk = s.send("y")
        samples = sample_until(s, lambda: S.INPUTS_PROMPT in s.vt.text(), 30)
        anim, t0, t1, rate, rate_from_key = animation_record(
            s, tk, samples, lambda text: S.INPUTS_BOX in text, end_text=S.INPUTS_PROMPT)
    finally:
        s.close()
    path = os.path.join(tmp, f"box-{r}.frames")
    nframes = frames_file(anim, t0, path)
    frate, fdur = floor_rate(path, home)
    return {"rate": rate, "rate_from_key": rate_from_key, "floor": frate, "dur_ms": ms(t1 - t0),
            "floor_dur_ms": fdur, "frames": nframes}


TWINKLES = {
    "ZQPROJ": (S.TO_PROJ, S.PROJ_TO_STOP),
    "ZQCROSS": (S.TO_PROJ + S.PROJ_TO_CROSS, S.CROSS_TO_STOP),
    "ZQTRACK": (S.TO_PROJ + S.PROJ_TO_CROSS + S.CROSS_TO_TRACK, S.TRACK_TO_STOP),
}


def twinkle_round(bindir, program, r, tmp):
    to_program, to_stop = TWINKLES[program]
    home = fresh_home(f"tw-{program}-{r}")
    s = start(bindir, "zqstart", home, 0)
    try:
        walk(s, to_program)  # at time scale 0, to the program's first screen (its run saved)
        s.quiet(0.1)
    finally:
        s.close()  # SIGKILL
    s = start(bindir, "zqstart", home, 1, args=["--resume"])
    try:
        walk(s, to_stop)
        s.quiet(0.1)
        tk = s.send("s")
        samples = sample_until(s, lambda: False, 30)
        s.wait_exit(10)
        anim, t0, t1, rate, _ = animation_record(s, tk, samples, lambda text: True, end_marker=b"\x1b[?1049l")
    finally:
        s.close()
    path = os.path.join(tmp, f"tw-{program}-{r}.frames")
    nframes = frames_file(anim, t0, path)
    frate, fdur = floor_rate(path, home)
    return {"rate": rate, "floor": frate, "dur_ms": ms(t1 - t0), "floor_dur_ms": fdur, "frames": nframes}


# ---------------------------------------------------------------------------------------------
# 5. Key to echo at a text prompt.
def echo_once(s, key=b"1", erase=b"\x7f"):
    """Types key at a text prompt: ms from the key to the first chunk that changed the screen;
    then erases it."""
    s.quiet(0.02)
    h = s.vt.hash()
    tk = s.send(key)
    if not s.wait_until(lambda: s.vt.hash() != h, 5):
        raise RuntimeError("no echo")
    t = ms(s.chunks[-1][0] - tk)
    h = s.vt.hash()
    s.send(erase)
    s.wait_until(lambda: s.vt.hash() != h, 5)
    return t


def key_to_echo(bindir, n):
    """zqstart's date prompt and dialog --inputbox, both open, a key to each in turn."""
    home = fresh_home("echo")
    s = start(bindir, "zqstart", home, 1)
    d = Session([DIALOG, "--inputbox", "Type a line:", "10", "40"], env=base_env({"HOME": home}), cwd=home)
    try:
        walk(s, [(S.FIRST_PROMPT, " "), ("Are these correct? (Y/N)", "n"), ("Date:", None)])
        d.wait_text("Cancel")
        zq, dl = [], []
        for _ in range(n):
            zq.append(echo_once(s))
            dl.append(echo_once(d))
        return zq, dl
    finally:
        s.close()
        d.close()


# ---------------------------------------------------------------------------------------------
# 6. The log commands on long logs.
JQ_LIST = 'select(.kind == "projected result") | [.machine_time, .run_id, .title, [.results[].action]]'


def make_log(path, templates, n):
    """n lines cycling through a real run's lines, a new run id for each thousand; the last line a
    projected result."""
    import re
    rid = re.compile(rb'"run_id":"[0-9a-f]{32}"')
    proj = [l for l in templates if b'"kind":"projected result"' in l]
    rng = random.Random(n)
    tmp = f"{path}.{os.getpid()}.tmp"
    with open(tmp, "wb") as f:
        i = 0
        while i < n:
            k = min(1000, n - i)
            run = b'"run_id":"%032x"' % rng.getrandbits(128)
            block = [rid.sub(run, templates[j % len(templates)]) for j in range(k)]
            if i + k == n:
                block[-1] = rid.sub(run, proj[-1])
            f.write(b"\n".join(block) + b"\n")
            i += k
    os.rename(tmp, path)


def memrun(argv, env=None):
    out = subprocess.run([MEMRUN, *argv], capture_output=True, text=True, env=env).stdout.split()
    return int(out[0]) / 1e9, int(out[1]) / 1024, int(out[2])  # s, MiB, status


def least_of(k, argv, env=None):
    runs = [memrun(argv, env) for _ in range(k)]
    return min(r[0] for r in runs), max(r[1] for r in runs), runs[0][2]


def fmt_list(xs, d=2):
    return " ".join(f"{x:.{d}f}" for x in xs)


LOG_DIR = "/tmp/indep-logs"


def templates_key(templates):
    """The logs are kept between runs while the lines' shape is the same (times and ids aside)."""
    import hashlib, re
    norm = [re.sub(rb'"(machine_time|date|time|run_id|host)":"[^"]*"', b"", l) for l in templates]
    return hashlib.sha1(b"\n".join(norm)).hexdigest()[:10]


def log_figures(bindir, templates, line, quick=False):
    os.makedirs(LOG_DIR, exist_ok=True)
    zqlog, zqmap = os.path.join(bindir, "zqlog"), os.path.join(bindir, "zqmap")
    env = dict(os.environ, HOME=LOG_DIR, ZEPHRAX_SITE_LATITUDE="39.74", ZEPHRAX_SITE_LONGITUDE="-75.53",
               ZEPHRAX_SITE_NAME="Riverside Works", LANG="C.UTF-8")
    out = os.path.join(LOG_DIR, "zones.geojson")
    sizes = (1000, 100_000) if quick else (1000, 100_000, 1_000_000)
    for n in sizes:
        path = os.path.join(LOG_DIR, f"log-{n}-{templates_key(templates)}.jsonl")
        if not os.path.exists(path):
            make_log(path, templates, n)
        subprocess.run(["cat", path], stdout=subprocess.DEVNULL)  # into the page cache
        k = 1 if n >= 1_000_000 else 3
        zt, zm, zs = least_of(k, [zqlog, path], env)
        jt, jm, js = least_of(k, ["jq", "-c", JQ_LIST, path], env)
        dt, dm, ds = least_of(k, ["jq", "-c", ".", path], env)
        if os.path.exists(out):
            os.unlink(out)
        mt, mm, mstat = least_of(5, [zqmap, "--log", path, "--geojson", out], env)
        mb = os.path.getsize(path) / 2**20
        tag = f"10^{len(str(n)) - 1} lines ({mb:.0f} MiB)"
        line(f"zqlog / jq listing, {tag}", zt / jt, 1,
             f"{zt:.3f} vs {jt:.3f} s (least of {k}; status {zs}, {js}); against jq -c . {dt:.3f} s: {zt / dt:.3f}")
        line(f"zqlog peak memory MiB, {tag}", zm, 32, f"jq listing {jm:.1f} MiB, jq -c . {dm:.1f} MiB")
        line(f"zqmap last assessment ms, {tag}", mt * 1e3, 100, f"least of 5, status {mstat}, "
             f"{os.path.getsize(out) if os.path.exists(out) else 0} bytes of GeoJSON")
        line(f"zqmap peak memory MiB, {tag}", mm, 32, "")


# Used only when the whole run could not give a log: the README's example line, as a run writes it.
README_LINE = b'{"kind":"projected result","machine_time":"2026-12-23T19:58:36+00:00","date":"12-23-2026","time":"19:58:36","run_id":"5e0c4a1f9b2d47e8a3c6d1f0b7e29a54","exercise":false,"software_version":"0.1.0","host":"plant-pc","program":"ZQPROJ","release":"elevated","meteorology":{"level":"20 m","wind_from_deg":22.5,"wind_to_deg":22.5,"wind_speed_mph":4.0,"stability_class":"C/SLIGHTLY UNSTABLE","sector":"NNE","ambient_temp_f":62.0},"source":{"accident":"AHF Transfer Break","chemical":{"abbreviation":"AHF","full_name":"Anhydrous Hydrogen Flouride","molecular_weight":20.0,"idlh_ppm":20,"stel_ppm":3,"tlv_twa_ppm":3},"method":"design-basis default values","release_rate_gps":42272.22,"release_duration_h":0.283,"field_reading":null},"results":[{"distance_miles":0.3,"concentration_ppm":2259.0103,"action":"Shelter"},{"distance_miles":1.0,"concentration_ppm":608.19507,"action":"Shelter"},{"distance_miles":2.0,"concentration_ppm":286.72055,"action":"Shelter"},{"distance_miles":5.0,"concentration_ppm":159.2892,"action":"Shelter"},{"distance_miles":10.0,"concentration_ppm":112.95052,"action":"Shelter"}],"title_variant":"default values","title":"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"}'


def dialog_pause_rate(home):
    """dialog --pause (a countdown with its gauge) in its steady state: 0.25 s to 1.5 s after its
    first output, taken the same way as the animations'."""
    s = Session([DIALOG, "--pause", "A pause of the least dialog.", "10", "40", "3"],
                env=base_env({"HOME": home}), cwd=home, live=False)
    try:
        samples = sample_until(s, lambda: bool(s.chunks) and now() - s.chunks[0][0] > 1.6e9, 10)
        t0 = s.chunks[0][0]
        return steady_rate(samples, t0, t0 + 1_750_000_000)
    finally:
        s.close()
