"""setup-check against the silent installation of the same media.

Builds media whose script unpacks one archive of 20 000 files of 4 KB, then times, in the
same run, `setup-check MEDIA` (which reads every entry and checks its CRC, writing
nothing) and `setup /Q` installing the media into an empty state folder. Prints the
medians and the ratio, and exits 1 when the ratio is above its target.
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

LIMIT = 0.3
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


def make_archive(path):
    rng = random.Random(1)
    words = [b"resistor", b"capacitor", b"ground", b"symbol", b"pin", b"wire", b"norvane"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for i in range(20000):
            body = b" ".join(rng.choice(words) for _ in range(600))[:4096]
            archive.writestr("lib%03d/part%05d.txt" % (i // 100, i), body.ljust(4096, b"\n"))


def run(command, env, cwd):
    os.sync()
    start = time.perf_counter()
    code = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - start
    if code != 0:
        sys.exit("%s failed with exit code %d" % (" ".join(command), code))
    return seconds


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bench")
    work = tempfile.mkdtemp(prefix="check-bench.")
    try:
        archive = os.path.join(work, "payload.zip")
        print("building archive ...", flush=True)
        make_archive(archive)
        state = os.path.join(work, "state")
        media = os.path.join(state, "drive_c", "media")
        env = dict(os.environ, NORVANE_ROOT=state, TMPDIR=os.path.join(state, "tmp"))
        env.pop("DISPLAY", None)
        times = {"setup-check": [], "setup /Q": []}
        for _ in range(REPEATS):
            shutil.rmtree(state, ignore_errors=True)
            os.makedirs(media)
            os.makedirs(env["TMPDIR"])
            for name in os.listdir(os.path.join(build, "bin")):
                if name == "setup" or (name.startswith("setup_") and name.endswith(".so")):
                    shutil.copy2(os.path.join(build, "bin", name), media)
            with open(os.path.join(media, "setup.ini"), "w") as f:
                f.write(SCRIPT)
            os.link(archive, os.path.join(media, "payload.zip"))
            times["setup-check"].append(run([os.path.join(build, "bin", "setup-check"), media], env, media))
            times["setup /Q"].append(run([os.path.join(media, "setup"), "/Q", "/I:C:\\"], env, media))
            if not os.path.isdir(os.path.join(state, "drive_c", "Bench", "Program")):
                sys.exit("setup installed nothing; see the log in " + env["TMPDIR"])
        medians = {tool: statistics.median(values) for tool, values in times.items()}
        ratio = medians["setup-check"] / medians["setup /Q"]
        for tool, seconds in medians.items():
            print("%-12s %7.3f s" % (tool, seconds))
        print("ratio setup-check / setup /Q: %.2f (target at most %.2f)" % (ratio, LIMIT))
        return 0 if ratio <= LIMIT else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
