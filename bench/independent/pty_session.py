"""A program in an 80 x 25 pseudo-terminal, every chunk it sends recorded with its time and fed
to libvterm (libvtwrap.so, our own wrapper), so that the screen can be read at any chunk."""
import ctypes, fcntl, os, select, signal, struct, termios, time

HERE = os.path.dirname(os.path.abspath(__file__))
_lib = ctypes.CDLL(os.path.join(HERE, "libvtwrap.so"))
_lib.vt_new.restype = ctypes.c_void_p
_lib.vt_new.argtypes = [ctypes.c_int, ctypes.c_int]
_lib.vt_free.argtypes = [ctypes.c_void_p]
_lib.vt_feed.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
_lib.vt_text.restype = ctypes.c_size_t
_lib.vt_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
_lib.vt_hash.restype = ctypes.c_uint64
_lib.vt_hash.argtypes = [ctypes.c_void_p]

ROWS, COLS = 25, 80


def now():
    return time.perf_counter_ns()


class Vt:
    def __init__(self, rows=ROWS, cols=COLS):
        self.h = _lib.vt_new(rows, cols)
        self._buf = ctypes.create_string_buffer(rows * (cols * 8 + 2) + 16)

    def feed(self, data):
        _lib.vt_feed(self.h, data, len(data))

    def text(self):
        n = _lib.vt_text(self.h, self._buf, len(self._buf))
        return self._buf.raw[:n].decode("utf-8", "replace")

    def hash(self):
        return _lib.vt_hash(self.h)

    def close(self):
        if self.h:
            _lib.vt_free(self.h)
            self.h = None

    def __del__(self):
        self.close()


def base_env(extra=None):
    env = {
        "PATH": "/usr/local/bin:/usr/bin:/bin",
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    }
    if extra:
        env.update(extra)
    return env


class Session:
    """One program on a pseudo-terminal. chunks: [(time_ns, bytes)], keys: [(time_ns, bytes)]."""

    def __init__(self, argv, env=None, cwd=None, rows=ROWS, cols=COLS, live=True):
        self.master, slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        slave_name = os.ttyname(slave)
        os.close(slave)
        self.chunks = []
        self.keys = []
        self.vt = Vt(rows, cols) if live else None
        self.exit_status = None
        self.rusage = None
        old = os.getcwd()
        if cwd:
            os.chdir(cwd)
        try:
            fa = [
                (os.POSIX_SPAWN_OPEN, 0, slave_name, os.O_RDWR, 0),
                (os.POSIX_SPAWN_DUP2, 0, 1),
                (os.POSIX_SPAWN_DUP2, 0, 2),
            ]
            self.t0 = now()
            self.pid = os.posix_spawn(argv[0], argv, env if env is not None else base_env(),
                                      file_actions=fa, setsid=True,
                                      setsigdef=(signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT,
                                                 signal.SIGTERM, signal.SIGHUP))
        finally:
            os.chdir(old)

    # Reading -------------------------------------------------------------------------------
    def pump(self, timeout):
        """Reads one chunk, waiting up to timeout seconds; returns [(t, bytes)] or []."""
        r, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not r:
            return []
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        t = now()
        if not data:
            self.eof = True
            return []
        self.chunks.append((t, data))
        if self.vt:
            self.vt.feed(data)
        return [(t, data)]

    eof = False

    def wait_until(self, pred, timeout=20.0):
        end = time.monotonic() + timeout
        while True:
            if pred():
                return True
            left = end - time.monotonic()
            if left <= 0 or self.eof:
                return pred()
            self.pump(min(left, 0.05))

    def wait_text(self, text, timeout=20.0):
        return self.wait_until(lambda: text in self.vt.text(), timeout)

    def quiet(self, quiet_s=0.4, timeout=20.0):
        """Reads until nothing came for quiet_s seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end and not self.eof:
            if not self.pump(quiet_s):
                return True
        return False

    def idle_since_send(self, seconds):
        return bool(self.keys) and now() - self.keys[-1][0] > seconds * 1e9

    def send(self, keys):
        if isinstance(keys, str):
            keys = keys.encode()
        t = now()
        os.write(self.master, keys)
        self.keys.append((t, keys))
        return t

    # Process -------------------------------------------------------------------------------
    def status(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                return {l.split(":")[0]: l.split(":", 1)[1].strip() for l in f}
        except OSError:
            return {}

    def vmhwm_kib(self):
        v = self.status().get("VmHWM", "0 kB")
        return int(v.split()[0])

    def wait_exit(self, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, st, ru = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.exit_status, self.rusage = st, ru
                return True
            self.pump(0.02)
        return False

    def kill(self, sig=signal.SIGKILL):
        if self.exit_status is None:
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                pass
            self.wait_exit(5.0)

    def close(self):
        self.kill()
        # drain and close
        try:
            os.close(self.master)
        except OSError:
            pass
        if self.vt:
            self.vt.close()


def first_chunk_matching(chunks, target_hash=None, pred=None, rows=ROWS, cols=COLS):
    """Replays chunks through a fresh emulator; the index of the first chunk after which the screen
    has the target look (hash) or satisfies pred(vt)."""
    vt = Vt(rows, cols)
    try:
        for i, (t, data) in enumerate(chunks):
            vt.feed(data)
            if target_hash is not None and vt.hash() == target_hash:
                return i
            if pred is not None and pred(vt):
                return i
        return None
    finally:
        vt.close()
