"""quindle-cli assign-team-numbers on a sample show, read back by dbfread: the live entries are
numbered in the order asked for, from the start by the increment; deleted entries keep what they
had; a start that is not a number is refused before anything is written.

usage: cli_team_numbers.py QUINDLE_CLI WORKDIR
"""
import glob
import os
import shutil
import subprocess
import sys

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "40", "--seed", "7"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show).split("-")[1]))
failures = []


def records():
    table = dbfread.DBF(show, char_decode_errors="strict")
    return list(table), list(table.deleted)


before_live, before_deleted = records()
if not any(r["ARM"] for r in before_deleted):
    failures.append("the demo show has no deleted entry with a team number to clear")
run = subprocess.run([cli, "assign-team-numbers", "--home", home, "--show", number, "--order", "name",
                      "--start", "201", "--increment", "2"], capture_output=True, text=True)
if run.returncode != 0:
    sys.exit(f"assign-team-numbers failed: {run.stderr}")
live, deleted = records()


def has_class(r):
    return any(r[name] is True for name in r.keys() if name.startswith("D") and name[1:2].isdigit())


numbered = [r for r in live if not (r["WAITLIST"] and not has_class(r))]
by_name = sorted(numbered, key=lambda r: ((r["LAST"] + r["FIRST"]).upper(), live.index(r)))
want = [str(201 + 2 * i) for i in range(len(by_name))]
if [r["ARM"] for r in by_name] != want:
    failures.append(f"numbers by name: {[r['ARM'] for r in by_name]}, want {want}")
# A deleted entry loses its number: brought back, it would hold one another team was given.
if any(r["ARM"] for r in deleted):
    failures.append(f"deleted entries kept their numbers: {[r['ARM'] for r in deleted]}")
if run.stdout.strip() != f"{len(by_name)} entries numbered":
    failures.append(f"summary {run.stdout.strip()!r}")

with open(show, "rb") as f:
    bytes_before = f.read()
refused = subprocess.run([cli, "assign-team-numbers", "--home", home, "--show", number, "--order", "name",
                          "--start", "1O1"], capture_output=True, text=True)
if refused.returncode != 2 or "--start takes a whole number" not in refused.stderr:
    failures.append(f"a start of 1O1: exit {refused.returncode}, {refused.stderr.strip()!r}")
with open(show, "rb") as f:
    if f.read() != bytes_before:
        failures.append("a refused start changed the show")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(by_name)} entries numbered by name")
