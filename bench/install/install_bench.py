"""Silent installation against bsdtar and unzip on the same archives.

Builds two archives ((a) 20 000 files of 4 KB, (b) 5 files of 100 MB, half text and half
random bytes), then, per archive and in the same run, times three unpackings into an empty
folder: `setup /Q` (which logs and saves its clean-up record as it goes) installing the
archive as a product, `bsdtar -x` and `unzip -q -o`. Prints the medians, the ratios
against bsdtar and setup's peak memory, and exits 1 when a ratio or the memory is above
its target.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

LIMITS = {"a": 1.0, "b": 1.0}
MEMORY_LIMIT_MB = 64
REPEATS = 3

SCRIPT = """[Language]
LangCode=uk

[System Info]
Name=Bench Product
Version=1.0
InstallRoot=Bench
SystemDir=Program
SaveCleanUp=1
CopySetup=1

[IMainOption1]
Caption=Bench

[ISubOption1.1]
Caption=Files
Selected=1
LibName=Program
PackFile=payload.zip
"""


def make_small_files(path):
    rng = random.Random(1)
    words = [b"resistor", b"capacitor", b"ground", b"symbol", b"pin", b"wire", b"norvane"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for i in range(20000):
            body = b" ".join(rng.choice(words) for _ in range(600))[:4096]
            archive.writestr("lib%03d/part%05d.txt" % (i // 100, i), body.ljust(4096, b"\n"))


def make_large_files(path):
    rng = random.Random(2)
    mb = 1024 * 1024
    line = b"Norvane bench text line with some words and numbers 0123456789\n"
    text = (line * (mb // len(line) + 1))[:mb]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, allowZip64=True) as archive:
        for i in range(5):
            with archive.open("data%d.bin" % i, "w", force_zip64=True) as entry:
                for _ in range(50):
                    entry.write(text)
                for _ in range(50):
                    entry.write(rng.randbytes(mb))


def run(command, env, cwd):
    """Wall seconds and peak resident memory (MB) of the command and its children."""
    # Every contender starts with the writes of the one before on the disk, so that none
    # pays for another's write-back.
    os.sync()
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("%s failed with exit code %d" % (" ".join(command), code))
    return seconds, usage.ru_maxrss / 1024.0


def prepare_media(build, state, archive):
    """A fresh state folder whose drive C: holds the program, its language modules, the
    script and the archive in "media", and an empty temporary folder "tmp"."""
    shutil.rmtree(state, ignore_errors=True)
    media = os.path.join(state, "drive_c", "media")
    os.makedirs(media)
    os.makedirs(os.path.join(state, "tmp"))
    for name in os.listdir(os.path.join(build, "bin")):
        if name == "setup" or (name.startswith("setup_") and name.endswith(".so")):
            shutil.copy2(os.path.join(build, "bin", name), media)
    with open(os.path.join(media, "setup.ini"), "w") as f:
        f.write(SCRIPT)
    os.link(archive, os.path.join(media, "payload.zip"))


def measure(build, work, label, make):
    archive = os.path.join(work, "payload.zip")
    print("building archive (%s) ..." % label, flush=True)
    make(archive)
    with open(archive, "rb") as f:  # warm the cache for every contender alike
        while f.read(1 << 24):
            pass
    state = os.path.join(work, "state")
    media = os.path.join(state, "drive_c", "media")
    target = os.path.join(work, "target")
    env = dict(os.environ, NORVANE_ROOT=state, TMPDIR=os.path.join(state, "tmp"))
    times = {"setup": [], "bsdtar": [], "unzip": []}
    peak = 0.0
    for _ in range(REPEATS):
        prepare_media(build, state, archive)
        seconds, memory = run([os.path.join(media, "setup"), "/Q", "/I:C:\\"], env, media)
        installed = os.path.join(state, "drive_c", "Bench", "Program")
        if not os.path.isdir(installed):
            sys.exit("setup installed nothing; see the log in " + env["TMPDIR"])
        times["setup"].append(seconds)
        peak = max(peak, memory)
        for tool, command in (("bsdtar", ["bsdtar", "-xf", archive]), ("unzip", ["unzip", "-q", "-o", archive])):
            shutil.rmtree(target, ignore_errors=True)
            os.makedirs(target)
            times[tool].append(run(command, os.environ, target)[0])
    shutil.rmtree(state, ignore_errors=True)
    shutil.rmtree(target, ignore_errors=True)
    os.remove(archive)
    return {tool: statistics.median(values) for tool, values in times.items()}, peak


def main():
    build = sys.argv[1]
    failed = False
    work = tempfile.mkdtemp(prefix="install-bench-", dir=os.environ.get("BENCH_TMP"))
    try:
        for key, label, make in (("a", "20 000 files of 4 KB", make_small_files),
                                 ("b", "5 files of 100 MB", make_large_files)):
            median, peak = measure(build, work, label, make)
            ratio = median["setup"] / median["bsdtar"]
            over = ratio > LIMITS[key] or peak > MEMORY_LIMIT_MB
            failed |= over
            print("(%s) %-22s setup %6.2f s  bsdtar %6.2f s  unzip %6.2f s  setup/bsdtar %4.2f (target %.1f)"
                  "  setup peak %5.1f MB (target %d)%s" % (
                      key, label, median["setup"], median["bsdtar"], median["unzip"], ratio, LIMITS[key],
                      peak, MEMORY_LIMIT_MB, "  ABOVE TARGET" if over else ""), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
