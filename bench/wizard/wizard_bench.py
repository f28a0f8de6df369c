"""An installation through the wizard against the silent installation of the same archive.

Builds the archive of 20 000 files of 4 KB of the install bench, then times, in the same
run and alternately, three silent installations (`setup /Q /I:C:\\`) and three through
the wizard (`setup /LOG /I:C:\\`, which logs as much), each into a fresh state folder, from
the start to the program's exit. The wizard is clicked through with xdotool as a user
would who clicks as soon as a page shows: the clicks follow the steps in the run's log.
Needs the X server in $DISPLAY (run-wizard-bench.sh starts one). Prints every run, the
medians and their ratio, and exits 1 when the ratio is above its target.
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
from install_bench import make_small_files, prepare_media, run  # noqa: E402

LIMIT = 1.2
REPEATS = 3
STEP_TIMEOUT = 300

# Client positions of the wizard's controls (its layout is fixed at 640 x 440).
NEXT = (506, 384)             # Next, and OK in its place
EXIT = (592, 384)             # Exit, and a lone OK in its place
DEFAULT_OPTIONS = (105, 293)  # install what the script selects
# The folder named on the command line leaves out the folder page.
STEPS = [("Install or Update", NEXT), ("Default or Custom", DEFAULT_OPTIONS), ("Confirm", NEXT), ("Finish", EXIT)]


class LogFollower:
    """Reads the lines the run appends to its logs in the temporary folder, each once."""

    def __init__(self, folder):
        self.folder = folder
        self.offsets = {}
        self.partial = {}
        self.lines = []
        self.searched = 0

    def read(self):
        for name in glob.glob(os.path.join(self.folder, "*.log")):
            with open(name, "rb") as f:
                f.seek(self.offsets.get(name, 0))
                data = self.partial.get(name, b"") + f.read()
                self.offsets[name] = f.tell()
            *complete, self.partial[name] = data.split(b"\n")
            self.lines += [line.rstrip(b"\r").decode("utf-8", "replace") for line in complete]

    def reached(self, step):
        """Whether the log has entered the step since the step found before."""
        self.read()
        while self.searched < len(self.lines):
            self.searched += 1
            if self.lines[self.searched - 1] == step:
                return True
        return False


def wizard_window(env):
    """The wizard's window once it shows, else None. (xdotool's own waiting for a window
    looks only every half second.)"""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^Setup$"], env=env,
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def install_through_wizard(media, env, clicker):
    """Wall seconds of an installation clicked through the wizard."""
    os.sync()
    log = LogFollower(env["TMPDIR"])
    start = time.perf_counter()
    setup = subprocess.Popen([os.path.join(media, "setup"), "/LOG", "/I:C:\\"], env=env, cwd=media,
                             stdout=subprocess.DEVNULL)
    window = None
    try:
        for step, point in STEPS:
            deadline = time.monotonic() + STEP_TIMEOUT
            while not log.reached(step) or not (window := window or wizard_window(env)):
                if setup.poll() is not None or time.monotonic() > deadline:
                    sys.exit("the wizard never reached \"%s\"; see the log in %s" % (step, env["TMPDIR"]))
                time.sleep(0.002)
            # Button down and up at once: xdotool's "click" waits 12 ms between them.
            clicker.stdin.write("mousemove --window %s %d %d mousedown 1 mouseup 1\n" % (window, point[0], point[1]))
            clicker.stdin.flush()
        code = setup.wait(timeout=STEP_TIMEOUT)
    finally:
        if setup.poll() is None:
            setup.kill()
        setup.wait()
    seconds = time.perf_counter() - start
    if code != 0:
        sys.exit("setup through the wizard ended with exit code %d" % code)
    return seconds


def main():
    build = sys.argv[1]
    if not os.environ.get("DISPLAY"):
        sys.exit("no X server in $DISPLAY; run bench/wizard/run-wizard-bench.sh")
    work = tempfile.mkdtemp(prefix="wizard-bench-", dir=os.environ.get("BENCH_TMP"))
    try:
        archive = os.path.join(work, "payload.zip")
        print("building archive (20 000 files of 4 KB) ...", flush=True)
        make_small_files(archive)
        state = os.path.join(work, "state")
        media = os.path.join(state, "drive_c", "media")
        env = dict(os.environ, NORVANE_ROOT=state, TMPDIR=os.path.join(state, "tmp"), HOME=os.path.join(work, "home"))
        os.makedirs(env["HOME"])
        times = {"silent": [], "wizard": []}
        # One xdotool for all clicks, reading its commands as they come: a click then costs
        # no start of a program and no new connection to the X server. It stays connected
        # for the whole bench, as a desktop's own programs do, so the display never resets
        # between the installer's connections.
        clicker = subprocess.Popen(["xdotool", "-"], env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   text=True)
        for repeat in range(REPEATS):
            for kind in ("silent", "wizard"):
                prepare_media(build, state, archive)
                if kind == "silent":
                    seconds = run([os.path.join(media, "setup"), "/Q", "/I:C:\\"], env, media)[0]
                else:
                    seconds = install_through_wizard(media, env, clicker)
                if not os.path.isdir(os.path.join(state, "drive_c", "Bench", "Program")):
                    sys.exit("setup installed nothing; see the log in " + env["TMPDIR"])
                times[kind].append(seconds)
            print("run %d: silent %6.2f s  wizard %6.2f s" % (repeat + 1, times["silent"][-1], times["wizard"][-1]),
                  flush=True)
        clicker.stdin.close()
        clicker.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    silent, wizard = statistics.median(times["silent"]), statistics.median(times["wizard"])
    ratio = wizard / silent
    print("20 000 files of 4 KB: silent %6.2f s  wizard %6.2f s  wizard/silent %4.2f (target %.1f)%s" % (
        silent, wizard, ratio, LIMIT, "  ABOVE TARGET" if ratio > LIMIT else ""), flush=True)
    return 1 if ratio > LIMIT else 0


if __name__ == "__main__":
    sys.exit(main())
