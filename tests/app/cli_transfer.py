"""quindle-cli transfer on a sample folder: the show written to a folder and to a zip, read into
empty program folders (every table compared by dbfread with the sender's, deleted marks
included); a second reading refused while backups are in the way; a newer table here kept
without --yes and replaced with it; a hostile transinfo.txt and a show other than --show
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

# A second reading: the backups of the first are in the way, so nothing is copied.
home = os.path.join(work, "from-folder")
before = snapshot(home)
result = cli_run("transfer", "from", "--home", home, "--folder", stick)
if result.returncode != 1 or "Unable to create backup file." not in result.stderr or "Nothing was copied." not in result.stderr:
    failures.append(f"second reading: exit {result.returncode}, {result.stderr!r}")
if snapshot(home) != before:
    failures.append("second reading: the program folder changed")

# With the backups gone and a dog table here newer than the disk's: kept without --yes,
# replaced (and backed up) with it.
for bak in glob.glob(os.path.join(home, "**", "*.BAK"), recursive=True):
    os.remove(bak)
dogs = find(home, "userdata", "dogmaster2.dbf")
later = time.time() + 3600
os.utime(dogs, (later, later))
with open(dogs, "rb") as f:
    dogs_here = f.read()
result = cli_run("transfer", "from", "--home", home, "--folder", stick)
if result.returncode != 0 or "Kept this computer's newer" not in result.stdout + result.stderr:
    failures.append(f"newer kept: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
with open(dogs, "rb") as f:
    if f.read() != dogs_here:
        failures.append("newer kept: the dog table was replaced")
if glob.glob(os.path.join(home, "userdata", "dogmaster2.BAK")):
    failures.append("newer kept: a backup was made of the kept table")
for bak in glob.glob(os.path.join(home, "**", "*.BAK"), recursive=True):
    os.remove(bak)
os.utime(dogs, (later, later))
result = cli_run("transfer", "from", "--home", home, "--folder", stick, "--yes")
if result.returncode != 0 or not glob.glob(os.path.join(home, "userdata", "dogmaster2.BAK")):
    failures.append(f"newer replaced: exit {result.returncode}, {result.stderr!r}")
expect_same("newer replaced", home)

# A log that names a path, and a show other than the one asked for: refused, nothing written.
hostile = os.path.join(work, "hostile")
shutil.copytree(os.path.join(stick, "RallyData"), os.path.join(hostile, "RallyData"))
with open(os.path.join(hostile, "RallyData", "transinfo.txt"), "wb") as f:
    f.write(b"ShowNumber=../..\r\nShowDate=01-09-2027\r\nProgramVersion=1.0\r\n")
home = os.path.join(work, "from-zip")
for bak in glob.glob(os.path.join(home, "**", "*.BAK"), recursive=True):
    os.remove(bak)
before = snapshot(home)
for where, extra in [(hostile, []), (stick, ["--show", str(int(number) + 1)])]:
    result = cli_run("transfer", "from", "--home", home, "--folder", where, *extra)
    if result.returncode != 1 or not result.stderr.strip():
        failures.append(f"refused {where} {extra}: exit {result.returncode}, {result.stderr!r}")
if snapshot(home) != before:
    failures.append("refused: the program folder changed")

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
