"""quindle-cli transfer on a sample folder: the show written to a folder and to a zip, read into
empty program folders (every table compared by dbfread with the sender's, deleted marks
included); a second reading with its backups in a dated folder of its own; received files with
the user's permissions; carriers that are or lead into a program folder, damaged ones, one
naming a show it lacks and one whose show is here under another date refused with nothing
changed; a newer table here
kept without --yes and replaced with it; a hostile transinfo.txt and a show other than --show
refused with nothing written; an existing zip replaced only with --yes; bad calls exit 2.

usage: cli_transfer.py QUINDLE_CLI WORKDIR
"""
import glob
import os
import shutil
import subprocess
import sys
import time

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
sender = os.path.join(work, "sender")
subprocess.run([cli, "demo", sender, "--entries", "12", "--days", "2", "--seed", "3"], check=True, capture_output=True)
show = glob.glob(os.path.join(sender, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
subprocess.run([cli, "mailing-list", "process", "--home", sender, "--show", number], check=True, capture_output=True)
failures = []

# Each table of a transfer, by its folder in the program folder and its name in any case.
TABLES = [("shows", os.path.basename(show)), ("userdata", "dogmaster2.dbf"), ("userdata", "judges2.dbf"),
          ("userdata", "owners2.dbf"), ("userdata", "shwdates2.dbf"), ("userdata", "breeds.dbf"),
          ("userdata", "maildb2.dbf"), (os.path.join("catdata", "cat%05d" % int(number)), "shwjudge.dbf")]


def cli_run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def find(home, folder, name):
    found = [p for p in glob.glob(os.path.join(home, folder, "*")) if os.path.basename(p).lower() == name.lower()]
    return found[0] if found else None


def table(path):
    t = dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict", load=True)
    return [dict(r) for r in t.records], [dict(r) for r in t.deleted]


def snapshot(home):
    files = {}
    for root, _, names in os.walk(home):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, home)] = f.read()
    return files


def expect_same(step, home):
    for folder, name in TABLES:
        mine = find(home, folder, name)
        if mine is None:
            failures.append(f"{step}: {folder}/{name} is missing")
        elif table(mine) != table(find(sender, folder, name)):
            failures.append(f"{step}: {folder}/{name} differs from the sender's")
    with open(os.path.join(home, "gendefs.ini"), "rb") as a, open(os.path.join(sender, "gendefs.ini"), "rb") as b:
        if a.read() != b.read():
            failures.append(f"{step}: gendefs.ini differs")


def backups(home):
    return sorted(glob.glob(os.path.join(home, "backups", "transfer-*")))


def empty_home(name):
    home = os.path.join(work, name)
    os.makedirs(home)
    return home


# The show out to a folder and to a zip; the zip again only with --yes.
stick = os.path.join(work, "stick")
os.makedirs(stick)
result = cli_run("transfer", "to", "--home", sender, "--folder", stick)
if result.returncode != 0 or f"Show {number} written to {os.path.join(stick, 'RallyData')}" not in result.stdout:
    failures.append(f"to folder: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
with open(os.path.join(stick, "RallyData", "transinfo.txt"), "rb") as f:
    log = f.read().split(b"\r\n")
if log[0] != b"ShowNumber=%05d" % int(number) or not log[1].startswith(b"ShowDate=") or log[3:] != [b""]:
    failures.append(f"transinfo.txt: {log!r}")
zipped = os.path.join(work, "show.zip")
for args, code in [((), 0), ((), 1), (("--yes",), 0)]:
    result = cli_run("transfer", "to", "--home", sender, "--zip", zipped, *args)
    if result.returncode != code:
        failures.append(f"to zip {args}: exit {result.returncode}, want {code}: {result.stderr!r}")

# Read into empty program folders, from the folder and from the zip.
for name, where in [("from-folder", ["--folder", stick]), ("from-zip", ["--zip", zipped])]:
    home = empty_home(name)
    result = cli_run("transfer", "from", "--home", home, *where)
    if result.returncode != 0 or "All Done!" not in result.stderr:
        failures.append(f"{name}: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
    expect_same(name, home)

# A second reading: the first reading's backups stay where they are, and this one's go to a
# dated folder of their own, named in the last message.
home = os.path.join(work, "from-folder")
first_backups = backups(home)
result = cli_run("transfer", "from", "--home", home, "--folder", stick, "--yes")
if result.returncode != 0 or "This computer's own copies of the files replaced are kept in" not in result.stderr:
    failures.append(f"second reading: exit {result.returncode}, {result.stderr!r}")
if len(backups(home)) != len(first_backups) + 1 or not set(first_backups) <= set(backups(home)):
    failures.append(f"second reading: backups {first_backups} then {backups(home)}")
expect_same("second reading", home)

# A dog table here newer than the disk's: kept without --yes, replaced (and backed up) with it.
dogs = find(home, "userdata", "dogmaster2.dbf")
later = time.time() + 3600
os.utime(dogs, (later, later))
with open(dogs, "rb") as f:
    dogs_here = f.read()
before = backups(home)
result = cli_run("transfer", "from", "--home", home, "--folder", stick)
if result.returncode != 0 or "Kept this computer's newer" not in result.stdout + result.stderr:
    failures.append(f"newer kept: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
with open(dogs, "rb") as f:
    if f.read() != dogs_here:
        failures.append("newer kept: the dog table was replaced")
kept = [b for b in backups(home) if b not in before]
if any(os.path.exists(os.path.join(b, "userdata", "dogmaster2.dbf")) for b in kept):
    failures.append("newer kept: a backup was made of the kept table")
os.utime(dogs, (later, later))
before = backups(home)
result = cli_run("transfer", "from", "--home", home, "--folder", stick, "--yes")
kept = [b for b in backups(home) if b not in before]
if result.returncode != 0 or len(kept) != 1 or open(os.path.join(kept[0], "userdata", "dogmaster2.dbf"), "rb").read() != dogs_here:
    failures.append(f"newer replaced: exit {result.returncode}, {result.stderr!r}")
expect_same("newer replaced", home)

# A log that names a path, and a show other than the one asked for: refused, nothing written.
hostile = os.path.join(work, "hostile")
shutil.copytree(os.path.join(stick, "RallyData"), os.path.join(hostile, "RallyData"))
with open(os.path.join(hostile, "RallyData", "transinfo.txt"), "wb") as f:
    f.write(b"ShowNumber=../..\r\nShowDate=01-09-2027\r\nProgramVersion=1.0\r\n")
home = os.path.join(work, "from-zip")
before = snapshot(home)
for where, extra in [(hostile, []), (stick, ["--show", str(int(number) + 1)])]:
    result = cli_run("transfer", "from", "--home", home, "--folder", where, *extra)
    if result.returncode != 1 or not result.stderr.strip():
        failures.append(f"refused {where} {extra}: exit {result.returncode}, {result.stderr!r}")
if snapshot(home) != before:
    failures.append("refused: the program folder changed")

# Received files get the permissions any new file of the user gets.
mask = os.umask(0)
os.umask(mask)
for folder, name in TABLES:
    mode = os.stat(find(os.path.join(work, "from-zip"), folder, name)).st_mode & 0o777
    if mode != 0o666 & ~mask:
        failures.append(f"{folder}/{name}: mode {oct(mode)}, want {oct(0o666 & ~mask)}")

# Carriers that are, or lead into, a program folder: refused with exit 1, no table touched (the
# command itself opens the show to send, which writes its index and the last show's name).
def tables(home):
    return {name: data for name, data in snapshot(home).items() if name.endswith((".dbf", ".DBF", ".ini"))
            and name != "gendefs.ini"}


victim = os.path.join(work, "from-zip")
victim_before = tables(victim)
linked = os.path.join(work, "linked")
os.makedirs(linked)
os.symlink(victim, os.path.join(linked, "RallyData"))
car = os.path.join(work, "car")
shutil.copytree(victim, os.path.join(car, "rallydata"))
car_before = tables(os.path.join(car, "rallydata"))
for what, args in [("RallyData linked to the program folder", ["to", "--home", victim, "--folder", linked, "--yes"]),
                   ("RallyData linked, read", ["from", "--home", victim, "--folder", linked, "--yes"]),
                   ("the program folder as RallyData", ["to", "--home", os.path.join(car, "rallydata"), "--folder", car, "--yes"]),
                   ("a zip over the dog master", ["to", "--home", victim, "--zip",
                                                  os.path.join(victim, "userdata", "dogmaster2.dbf"), "--yes"])]:
    result = cli_run("transfer", *args)
    if result.returncode != 1 or "Nothing was" not in result.stderr:
        failures.append(f"{what}: exit {result.returncode}, {result.stderr!r}")
if tables(victim) != victim_before or tables(os.path.join(car, "rallydata")) != car_before:
    failures.append("a carrier leading into a program folder changed it")
victim_before = snapshot(victim)

# Damaged or made-up carriers: refused with exit 1, the program folder as it was.
def carrier_with(name, change):
    folder = os.path.join(work, name)
    shutil.copytree(os.path.join(stick, "RallyData"), os.path.join(folder, "RallyData"))
    change(os.path.join(folder, "RallyData"))
    return folder


def cut_show(folder):
    path = os.path.join(folder, os.path.basename(show))
    os.truncate(path, os.path.getsize(path) * 6 // 10)


def other_show(folder):
    with open(os.path.join(folder, "transinfo.txt"), "rb") as f:
        text = f.read()
    with open(os.path.join(folder, "transinfo.txt"), "wb") as f:
        f.write(text.replace(b"ShowNumber=%05d" % int(number), b"ShowNumber=99999"))


for name, change, says in [("cut", cut_show, "damaged"), ("missing-show", other_show, "holds no Show-99999")]:
    result = cli_run("transfer", "from", "--home", victim, "--folder", carrier_with(name, change), "--yes")
    if result.returncode != 1 or says not in result.stderr or "othing was copied" not in result.stderr:
        failures.append(f"{name}: exit {result.returncode}, {result.stderr!r}")
    if snapshot(victim) != victim_before:
        failures.append(f"{name}: the program folder changed")

# The same show number under another date here: refused with both dates named.
here = glob.glob(os.path.join(victim, "shows", "Show-*.dbf"))[0]
os.rename(here, os.path.join(victim, "shows", "Show-%05d-01-02-2003.dbf" % int(number)))
victim_before = snapshot(victim)
result = cli_run("transfer", "from", "--home", victim, "--folder", stick, "--yes")
if result.returncode != 1 or "01/02/2003" not in result.stderr or "One show number cannot hold two shows." not in result.stderr:
    failures.append(f"another date: exit {result.returncode}, {result.stderr!r}")
if snapshot(victim) != victim_before:
    failures.append("another date: the program folder changed")

# Calls that are not understood.
for args in [["transfer"], ["transfer", "sideways", "--home", sender, "--folder", stick],
             ["transfer", "to", "--home", sender], ["transfer", "to", "--home", sender, "--folder", stick, "--zip", zipped],
             ["transfer", "from", "--home", sender, "--folder", stick, "--show", "x"],
             ["transfer", "to", "--home", sender, "--folder", stick, "--colour", "red"]]:
    result = cli_run(*args)
    if result.returncode != 2 or not result.stderr.strip():
        failures.append(f"{args}: exit {result.returncode}, want 2: {result.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("shows carried by folder and by zip, newer tables kept or replaced, hostile logs refused")
