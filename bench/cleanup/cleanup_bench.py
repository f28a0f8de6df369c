"""The clean-up as a user runs it, against `rm -rf` of the same tree.

Installs a product of 20 000 files of 4 KB in 50 folders with `setup /Q` (a Release
build), with its setup copy, shortcut and uninstall entry, and keeps what the installation
made. Then, five times and in the same run, restores that installation and times
`SETUP /CleanUp /Q` of the installed copy (the hand-over to a temporary copy included, as
the shortcut starts it), and restores it again and times `rm -rf` of the product folder.
Prints the medians and their ratio, and exits 1 when the ratio is above its target.

The work folder is a RAM disk (/dev/shm) unless BENCH_TMP names another: on a disk the
file system's own journal and discards take most of the time of both contenders alike and
hide what the program adds.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

LIMIT = 1.2
ROUNDS = 5
FOLDERS = 50
FILES = 20000

SCRIPT = """[Language]
LangCode=uk

[System Info]
Name=Bench Product
Version=1.0
InstallRoot=Bench
SaveCleanUp=1
CopySetup=1

[UnInstall]
Key=BenchProduct
DisplayName=Bench Product
UninstallString=%SYSDIR%\\setup /UNINSTALL

[IMainOption1]
Caption=Bench

[ISubOption1.1]
Caption=Files
Selected=1
Files=*.*
PackFile=payload.zip

[IGroups1.1]
GroupName1=Bench Product
FileName1=%SYSDIR%\\lib00\\part00000.dat
IconTitle1=Bench Product
ForceCreate1=1
"""


def make_payload(path):
    body = b"Norvane bench file\n" * 216
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for i in range(FILES):
            archive.writestr("lib%02d/part%05d.dat" % (i * FOLDERS // FILES, i), body[:4096])


def run(command, env, cwd):
    """Wall seconds of the command and its children; a failure ends the bench."""
    start = time.perf_counter()
    code = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - start
    if code != 0:
        sys.exit("%s failed with exit code %d" % (" ".join(command), code))
    return seconds


def copy_tree(source, target):
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target, symlinks=True)


def work_parent():
    if os.environ.get("BENCH_TMP"):
        return os.environ["BENCH_TMP"]
    return "/dev/shm" if os.access("/dev/shm", os.W_OK) else None


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp(prefix="cleanup-bench-", dir=work_parent())
    try:
        state = os.path.join(work, "state")
        home = os.path.join(work, "home")
        media = os.path.join(state, "drive_c", "media")
        temp = os.path.join(state, "drive_c", "temp")
        product = os.path.join(state, "drive_c", "Bench")
        group = os.path.join(home, ".local", "share", "applications", "Bench Product")
        registry = os.path.join(state, "registry")
        for folder in (media, temp, home):
            os.makedirs(folder)
        env = {name: value for name, value in os.environ.items() if not name.startswith("XDG_") and name != "DISPLAY"}
        env.update(NORVANE_ROOT=state, HOME=home, TMPDIR=temp, LANG="en_GB.UTF-8")
        for name in ("setup", "setup_uk.so"):
            shutil.copy2(os.path.join(build, "bin", name), media)
        with open(os.path.join(media, "setup.ini"), "w") as f:
            f.write(SCRIPT)
        print("installing %d files in %d folders ..." % (FILES, FOLDERS), flush=True)
        make_payload(os.path.join(media, "payload.zip"))
        run([os.path.join(media, "setup"), "/Q", "/I:C:\\"], env, media)
        made = [(product, os.path.join(work, "made", "product")), (group, os.path.join(work, "made", "group")),
                (registry, os.path.join(work, "made", "registry"))]
        for installed, kept in made:
            if not os.path.isdir(installed):
                sys.exit("the installation did not make " + installed + "; see the log in " + temp)
            copy_tree(installed, kept)
        installed_copy = next(os.path.join(product, name) for name in os.listdir(product) if name.lower() == "setup")

        times = {"clean-up": [], "rm -rf": []}
        for _ in range(ROUNDS):
            for installed, kept in made:
                copy_tree(kept, installed)
            subprocess.run(["sync"], check=True)
            times["clean-up"].append(run([installed_copy, "/CleanUp", "/Q"], env, work))
            if os.path.exists(product) or os.path.exists(group):
                sys.exit("the clean-up left part of the product; see the log in " + temp)
            copy_tree(made[0][1], product)
            subprocess.run(["sync"], check=True)
            times["rm -rf"].append(run(["rm", "-rf", product], os.environ, work))
        median = {tool: statistics.median(values) for tool, values in times.items()}
        ratio = median["clean-up"] / median["rm -rf"]
        print("%d recorded files in %d folders (median of %d)" % (FILES, FOLDERS, ROUNDS))
        print("  SETUP /CleanUp /Q  %7.1f ms" % (median["clean-up"] * 1000))
        print("  rm -rf             %7.1f ms" % (median["rm -rf"] * 1000))
        print("  ratio %.2f (target at most %.1f)%s" % (ratio, LIMIT, "  ABOVE TARGET" if ratio > LIMIT else ""))
        return 1 if ratio > LIMIT else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
