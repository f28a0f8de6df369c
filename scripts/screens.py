"""Walks the setup wizard through the demo product on a virtual display and photographs
every page: an installation with chosen options, an update and a clean-up, in English
and in Danish. One PNG per page goes into the output folder, named
<language>-<run>-<nn>-<step>.png.

Usage: screens.py BUILD OUTPUT
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab

# Client positions of what is clicked (the wizard's layout is fixed at 640 x 440).
NEXT = (506, 384)     # Next, and Yes or OK in its place
EXIT = (592, 384)     # Exit, and No, Cancel or a lone OK in its place
INSTALL = (228, 279)  # the "new installation" choice
CUSTOM = (105, 183)   # choose the options
SECOND_OPTION_CHECK = (10, 167)  # the check image of the second main option
QUESTION_YES = (46, 76)  # Yes in the question whether the installation found is the one

# Each run: (command line arguments, working folder, steps). A step waits for the log to
# reach it, photographs the window, and then clicks.
INSTALL_RUN = [("Show Welcome Picture", [NEXT]), ("Install or Update", [INSTALL, NEXT]), ("Start Info", [NEXT]),
               ("User Accept Licenses", [NEXT]), ("Where To Install", [NEXT]), ("Default or Custom", [CUSTOM]),
               ("Options", [SECOND_OPTION_CHECK, NEXT]), ("Confirm", [NEXT]), ("Install files", []),
               ("Final info", [NEXT]), ("Finish", [EXIT])]
# An update has no start information: its step passes without a page.
UPDATE_RUN = [("Show Welcome Picture", [NEXT]), ("Install or Update", [NEXT]), ("User Accept Licenses", [NEXT]),
              ("Where To Install", [NEXT]), ("Check Installpath", [QUESTION_YES]), ("Default or Custom", [CUSTOM]),
              ("Options", [NEXT]), ("Confirm", [NEXT]), ("Final info", [NEXT]), ("Finish", [EXIT])]
CLEANUP_RUN = [("Start clean up", [NEXT]), ("Clean up dir info", [NEXT]), ("Finish CleanUp", [EXIT])]


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def log_lines(temp):
    lines = []
    for log in glob.glob(os.path.join(temp, "*.log")):
        with open(log, encoding="utf-8", errors="replace") as f:
            lines += [line.strip() for line in f]
    return lines


def wait_for(temp, step, seen):
    """Waits until the log names the step once more than it did before."""
    for _ in range(3000):
        count = log_lines(temp).count(step)
        if count > seen.get(step, 0):
            seen[step] = count
            return True
        time.sleep(0.01)
    return False


def wizard_window(env):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "^Setup$"], env=env,
                         capture_output=True, text=True, timeout=30).stdout.split()
    return out[-1]


def photograph(env, window, path):
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                              text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split())
    x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=env["DISPLAY"]).save(path)


def click(env, window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                   env=env, check=True)
    time.sleep(0.2)


def walk(env, program, arguments, cwd, steps, prefix, output):
    temp = env["TMPDIR"]
    seen = {}
    for line in log_lines(temp):
        seen[line] = seen.get(line, 0) + 1
    process = subprocess.Popen([program] + arguments, cwd=cwd, env=env)
    for number, (step, clicks) in enumerate(steps, 1):
        if not wait_for(temp, step, seen):
            process.kill()
            sys.exit("%s: the wizard never reached \"%s\"" % (prefix, step))
        time.sleep(0.4)  # the page is drawn once the step has been entered
        window = wizard_window(env)
        photograph(env, window, os.path.join(output, "%s-%02d-%s.png" % (prefix, number, step.replace(" ", "_"))))
        for point in clicks:
            click(env, window, point)
    code = process.wait(timeout=120)
    if code != 0:
        sys.exit("%s: setup ended with exit code %d" % (prefix, code))


def main():
    build, output = sys.argv[1], sys.argv[2]
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    xvfb, display = start_display()
    try:
        for language, lang in (("en", "en_GB.UTF-8"), ("da", "da_DK.UTF-8")):
            state = tempfile.mkdtemp(prefix="norvane-screens-")
            media = os.path.join(state, "drive_c", "media")
            temp = os.path.join(state, "tmp")
            home = os.path.join(state, "home")
            for folder in (media, temp, home):
                os.makedirs(folder)
            for name in ["setup", "setup_uk.so", "setup_dk.so"]:
                shutil.copy2(os.path.join(build, "bin", name), media)
            for name in os.listdir(os.path.join(build, "demo")):
                source = os.path.join(build, "demo", name)
                if os.path.isdir(source):
                    shutil.copytree(source, os.path.join(media, name))
                else:
                    shutil.copy2(source, media)
            env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
            env.update(NORVANE_ROOT=state, TMPDIR=temp, HOME=home, LANG=lang, DISPLAY=display)
            program = os.path.join(media, "setup")
            walk(env, program, ["/LOG"], media, INSTALL_RUN, language + "-install", output)
            walk(env, program, ["/LOG"], media, UPDATE_RUN, language + "-update", output)
            installed = os.path.join(state, "drive_c", "NorvaneDemo")
            copy = next(os.path.join(installed, n) for n in os.listdir(installed) if n.lower() == "setup")
            walk(env, copy, ["/UNINSTALL", "/LOG"], installed, CLEANUP_RUN, language + "-cleanup", output)
            shutil.rmtree(state, ignore_errors=True)
    finally:
        xvfb.terminate()
    print("%d pictures in %s" % (len(os.listdir(output)), output))


if __name__ == "__main__":
    main()
