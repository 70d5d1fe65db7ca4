"""quindle-cli import-v1 on a sample folder, from first-version tables written by python-dbf
with fewer fields, other widths and lower-case field names: each table gains the old records
(read back by dbfread) with the matching fields filled and the others blank, and says so on
its line; a missing maildb.dbf is told and the rest imported (exit 1); --tables limits the
import; a file that is no table is named and adds nothing (exit 1); bad calls exit 2.

usage: cli_import_v1.py QUINDLE_CLI WORKDIR
"""
import datetime
import glob
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
old = os.path.join(work, "v1", "UserData")
os.makedirs(old)
subprocess.run([cli, "demo", home, "--entries", "10", "--seed", "4"], check=True, capture_output=True)
failures = []


def current(name):
    """The records of a master table; one the program has not made yet holds none."""
    paths = [p for p in glob.glob(os.path.join(home, "userdata", "*"))
             if os.path.basename(p).lower() == name.lower()]
    return list(dbfread.DBF(paths[0], encoding="cp1252", char_decode_errors="strict")) if paths else []


def write_old(name, fields, rows):
    table = dbf.Table(os.path.join(old, name), fields, codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


OLD_DOGS = [
    {"reg": "R-02-00002", "dog": "Zephyr of the Long Meadow", "breed": "Beagle", "last": "Adams",
     "jmp_ht": "12", "callname": "Zeph", "bdate": datetime.date(2001, 2, 3), "level_1": True, "oldflag": "X"},
    {"reg": "R-03-00003", "dog": "Ace", "breed": "Poodle", "last": "Müller"},
    {"reg": "R-01-00009", "dog": "Bo", "breed": "Boxer", "last": "Cole"},
]
write_old("dogmaster.dbf", "reg C(10); dog C(60); breed C(40); first C(20); last C(20); jmp_ht C(2); "
          "callname C(15); owner_id C(5); bdate D; level_1 L; oldflag C(1)", OLD_DOGS)
OLD_OWNERS = [{"owner_id": "00001", "first": "Zoë", "last": "Müller", "state": "NY"},
              {"owner_id": "00002", "first": "Al", "last": "Adams", "zip": "12180"}]
write_old("owners.dbf", "owner_id C(5); first C(20); last C(20); address C(35); city C(25); state C(2); zip C(10)",
          OLD_OWNERS)
write_old("JUDGES.DBF", "judgenum C(5); first C(15); last C(30)", [{"judgenum": "00001", "last": "Judd"}])
write_old("shwdates.dbf", "show_num N(3,0); num_days N(1,0); d1_date D",
          [{"show_num": 77, "num_days": 1, "d1_date": datetime.date(2005, 6, 11)}])

tables = {"dogs": "dogmaster2.dbf", "owners": "Owners2.dbf", "judges": "judges2.dbf", "mail": "maildb2.dbf",
          "showdates": "shwdates2.dbf"}
before = {k: current(v) for k, v in tables.items()}


def run(*args):
    return subprocess.run([cli, "import-v1", *args], capture_output=True, text=True)


def expect_counts(step, added):
    for key, name in tables.items():
        got = len(current(name))
        want = len(before[key]) + added.get(key, 0)
        if got != want:
            failures.append(f"{step}: {name} holds {got} records, want {want}")


# Everything there but the mailing list.
result = run("--home", home, "--from", old)
want_lines = ["Dog Master: Recs Added = 3", "Owners: Recs Added = 2", "Judges: Recs Added = 1",
              "Show Dates: Recs Added = 1"]
if result.returncode != 1 or result.stdout.splitlines() != want_lines:
    failures.append(f"first import: exit {result.returncode}, {result.stdout.splitlines()}, {result.stderr.strip()}")
if "Unable to find the [maildb.dbf] in the specified folder.  No Records Added." not in result.stderr:
    failures.append(f"first import: stderr {result.stderr.strip()!r}")
expect_counts("first import", {"dogs": 3, "owners": 2, "judges": 1, "showdates": 1})

dogs = current("dogmaster2.dbf")[len(before["dogs"]):]
for want, got in zip(OLD_DOGS, dogs):
    for field in ("reg", "dog", "breed", "last", "jmp_ht", "callname"):
        if got[field.upper()].strip() != want.get(field, ""):
            failures.append(f"dog {want['reg']}: {field} {got[field.upper()]!r}")
    if got["BDATE"] != want.get("bdate") or got["LEVEL_1"] != want.get("level_1", False):
        failures.append(f"dog {want['reg']}: bdate {got['BDATE']}, level_1 {got['LEVEL_1']}")
    if got["OWNER2"].strip() or got["TITLES_PRE"].strip() or got["MODIFIED"] is not None or "OLDFLAG" in got:
        failures.append(f"dog {want['reg']}: fields the old table lacks are not blank: {dict(got)}")
owners = current("Owners2.dbf")[len(before["owners"]):]
got_owners = [(o["OWNER_ID"].strip(), o["FIRST"].strip(), o["LAST"].strip(), o["STATE"].strip(), o["ZIP"].strip(),
               o["EMAIL"].strip()) for o in owners]
if got_owners != [("00001", "Zoë", "Müller", "NY", "", ""), ("00002", "Al", "Adams", "", "12180", "")]:
    failures.append(f"owners: {got_owners}")
show = current("shwdates2.dbf")[-1]
if show["SHOW_NUM"] != 77 or show["D1_DATE"] != datetime.date(2005, 6, 11):
    failures.append(f"show dates: {dict(show)}")

# Only the dogs again: added a second time, nothing else touched.
result = run("--home", home, "--from", old, "--tables", "dogs")
if result.returncode != 0 or result.stdout.splitlines() != ["Dog Master: Recs Added = 3"] or result.stderr:
    failures.append(f"dogs again: exit {result.returncode}, {result.stdout!r}, {result.stderr.strip()}")
expect_counts("dogs again", {"dogs": 6, "owners": 2, "judges": 1, "showdates": 1})

# An owners file that is no table: named, nothing added; the judges still come.
bad = os.path.join(work, "bad")
os.makedirs(bad)
with open(os.path.join(bad, "owners.dbf"), "w") as f:
    f.write("owner_id,first,last\n00003,Ann,Lee\n")
shutil.copy(glob.glob(os.path.join(old, "JUDGES.DBF"))[0], os.path.join(bad, "judges.dbf"))
owners_file = [p for p in glob.glob(os.path.join(home, "userdata", "*")) if os.path.basename(p).lower() == "owners2.dbf"][0]
with open(owners_file, "rb") as f:
    owners_bytes = f.read()
result = run("--home", home, "--from", bad, "--tables", "owners,judges")
if result.returncode != 1 or result.stdout.splitlines() != ["Judges: Recs Added = 1"] \
        or "[owners.dbf]" not in result.stderr or "No Records Added." not in result.stderr:
    failures.append(f"bad owners: exit {result.returncode}, {result.stdout!r}, {result.stderr.strip()}")
with open(owners_file, "rb") as f:
    if f.read() != owners_bytes:
        failures.append("bad owners: the owners table changed")
expect_counts("bad owners", {"dogs": 6, "owners": 2, "judges": 2, "showdates": 1})

# Calls that are not understood, and a folder that is not there.
for args, code in [(["--home", home, "--from", old, "--tables", "cats"], 2),
                   (["--home", home], 2),
                   (["--home", home, "--from", old, "--colour", "red"], 2),
                   (["--home", home, "--from", os.path.join(work, "nowhere")], 1)]:
    result = run(*args)
    if result.returncode != code or not result.stderr.strip():
        failures.append(f"{args}: exit {result.returncode}, want {code}: {result.stderr.strip()}")
expect_counts("refused calls", {"dogs": 6, "owners": 2, "judges": 2, "showdates": 1})

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("first-version tables imported, again, refused and limited as asked")
