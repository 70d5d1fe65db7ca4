"""Every command of the command-line companion on a damaged, locked or full program folder:
each ends with its message and exit code 1, never an uncaught exception, and leaves the show
file as it was.

usage: cli_failures.py QUINDLE_CLI WORKDIR
"""
import fcntl
import glob
import os
import resource
import shutil
import signal
import subprocess
import sys

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []

sample = os.path.join(work, "sample")
made = subprocess.run([cli, "demo", sample, "--entries", "30", "--seed", "3"], capture_output=True, text=True)
if made.returncode != 0:
    sys.exit(f"demo failed: {made.stderr}")
show_name = os.path.basename(glob.glob(os.path.join(sample, "shows", "Show-*.dbf"))[0])
show_number = str(int(show_name.split("-")[1]))


def commands(home):
    show = os.path.join(home, "shows", show_name)
    out = os.path.join(home, "out")
    show_opts = ["--home", home, "--show", show_number]
    return {
        "check": [cli, "check", home],
        "dump": [cli, "dump", show],
        "demo": [cli, "demo", home],
        "print class-counts": [cli, "print", "class-counts", *show_opts, "--pdf", out + ".pdf"],
        "print team-labels": [cli, "print", "team-labels", *show_opts, "--pdf", out + ".pdf"],
        "print checkin-labels": [cli, "print", "checkin-labels", *show_opts, "--pdf", out + ".pdf"],
        "list breeds-entered": [cli, "list", "breeds-entered", *show_opts, "--rtf", out + ".rtf"],
        "assign-team-numbers": [cli, "assign-team-numbers", *show_opts, "--order", "name"],
    }


def patch(path, at, data):
    with open(path, "r+b") as f:
        f.seek(at)
        f.write(data)


def record_length_522(home):
    patch(os.path.join(home, "shows", show_name), 10, (522).to_bytes(2, "little"))


def header_length_plus_32(home):
    path = os.path.join(home, "shows", show_name)
    with open(path, "rb") as f:
        header = f.read(32)
    patch(path, 8, (int.from_bytes(header[8:10], "little") + 32).to_bytes(2, "little"))


def holder(relative):
    """A lock on a file, as a running copy of the program holds it."""
    def hold(home):
        f = open(os.path.join(home, relative), "rb")
        fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return f
    return hold


def full_disk():
    # Nothing may grow a file; the signal that would kill the writer is ignored, as a full disk
    # gives an error, not a signal. (Reading stays possible.)
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


# (name, damage made before the run, whether the run is limited as on a full disk,
#  commands that may still succeed there because they only read)
cases = [
    ("record length 522", record_length_522, False, set()),
    ("header length 32 too long", header_length_plus_32, False, set()),
    ("show in use by a running copy", holder(os.path.join("shows", show_name)), False, {"check", "dump"}),
    ("masters in use by a running copy", holder(os.path.join("userdata", "dogmaster2.dbf")), False, {"check", "dump"}),
    ("full disk", None, True, {"check", "dump"}),
]

for name, damage, limited, readers in cases:
    for command, argv in commands(os.path.join(work, "case")).items():
        home = os.path.join(work, "case")
        shutil.rmtree(home, ignore_errors=True)
        shutil.copytree(sample, home)
        held = damage(home) if damage else None
        show = os.path.join(home, "shows", show_name)
        with open(show, "rb") as f:
            before = f.read()
        run = subprocess.run(argv, capture_output=True, text=True, timeout=120,
                             preexec_fn=full_disk if limited else None)
        if held:
            held.close()
        label = f"{name} / {command}"
        if command in readers:
            if run.returncode not in (0, 1):
                failures.append(f"{label}: exit {run.returncode}: {run.stderr.strip()}")
        elif run.returncode != 1:
            failures.append(f"{label}: exit {run.returncode}, want 1: {run.stderr.strip()[-300:]}")
        elif not any(line.startswith("quindle-cli: ") for line in run.stderr.splitlines()) and not run.stdout.strip():
            failures.append(f"{label}: no message")
        for bad in ("terminate called", "AddressSanitizer", "runtime error"):
            if bad in run.stderr:
                failures.append(f"{label}: {bad} in {run.stderr.strip()[-300:]}")
        with open(show, "rb") as f:
            if f.read() != before:
                failures.append(f"{label}: the show file changed")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(cases) * len(commands(work))} command runs ended with their message")
