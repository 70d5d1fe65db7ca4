"""quindle-cli print slips and confirmations on a sample folder, read back by pdftotext and
checked against the tables as dbfread reads them.

print slips: every entry not marked deleted on a slip, three to a page; --owner and --dog print
only that owner's or that dog's entries; unknown or clashing options exit 2, an owner with no
entry exits 1 and writes nothing.

confirmations: one PDF per owner holding exactly that owner's dogs, mailmerge.csv (owner,
email, file) holding the owners with an e-mail address, the owners without one listed after
the files; names with quotes and commas survive the CSV.

usage: cli_slips.py QUINDLE_CLI WORKDIR
"""
import configparser
import csv
import glob
import math
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "14", "--days", "3", "--seed", "5"], check=True,
               capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
owners_file = glob.glob(os.path.join(home, "userdata", "Owners2.dbf"))[0]
failures = []

# An owner whose name a CSV and a shell would both stumble over, and one entry marked deleted.
table = dbf.Table(owners_file)
table.open(dbf.READ_WRITE)
for row in table:
    if row.owner_id.strip() == "00001":
        with row:
            row.last = 'O"Brien, Jr $(id)'
            row.email = "obrien@example.org"
table.close()
table = dbf.Table(show)
table.open(dbf.READ_WRITE)
deleted_reg = table[1].reg.strip()
dbf.delete(table[1])
table.close()

# dbfread reads the records not marked deleted, and those marked apart.
live = list(dbfread.DBF(show, char_decode_errors="strict"))
entries = live + list(dbfread.DBF(show, char_decode_errors="strict").deleted)
owners = {o["OWNER_ID"].strip(): o for o in dbfread.DBF(owners_file, char_decode_errors="strict")}
settings = configparser.ConfigParser()
settings.read(os.path.join(home, "gendefs.ini"))
club = settings["ClubInfo"]["ClubName"].strip()


def cli_run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def words_of(pdf):
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout.split()


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def regs_in(pdf):
    words = words_of(pdf)
    return sorted(w for w in words if any(w == e["REG"].strip() for e in entries))


# --- print slips --------------------------------------------------------------------------------
whole = os.path.join(work, "all.pdf")
done = cli_run("print", "slips", "--home", home, "--show", number, "--pdf", whole)
if done.returncode != 0:
    failures.append(f"print slips: exit {done.returncode}: {done.stderr}")
else:
    if pages_of(whole) != math.ceil(len(live) / 3):
        failures.append(f"print slips: {pages_of(whole)} pages for {len(live)} entries")
    expected = sorted(e["REG"].strip() for e in live)
    if regs_in(whole) != expected:
        failures.append(f"print slips: registration numbers {regs_in(whole)}, expected {expected}")
    text = " ".join(words_of(whole))
    if text.count(" ".join(club.split())) != len(live):
        failures.append("print slips: the club name is not on every slip")
    if deleted_reg not in [e["REG"].strip() for e in live] and deleted_reg in words_of(whole):
        failures.append("print slips: the deleted entry has a slip")

one_owner = live[0]["OWNER_ID"].strip()
owner_pdf = os.path.join(work, "owner.pdf")
done = cli_run("print", "slips", "--home", home, "--show", number, "--owner", one_owner, "--pdf", owner_pdf)
expected = sorted(e["REG"].strip() for e in live if e["OWNER_ID"].strip() == one_owner)
if done.returncode != 0 or regs_in(owner_pdf) != expected:
    failures.append(f"print slips --owner {one_owner}: exit {done.returncode}, {done.stderr.strip()}, expected {expected}")

one_dog = live[-1]["REG"].strip()
dog_pdf = os.path.join(work, "dog.pdf")
done = cli_run("print", "slips", "--home", home, "--show", number, "--dog", one_dog, "--pdf", dog_pdf)
expected = sorted(e["REG"].strip() for e in live if e["REG"].strip() == one_dog)
if done.returncode != 0 or regs_in(dog_pdf) != expected:
    failures.append(f"print slips --dog {one_dog}: exit {done.returncode}, {done.stderr.strip()}")

nobody = os.path.join(work, "nobody.pdf")
for args, code in [(["--owner", "99999"], 1), (["--owner", "1", "--dog", one_dog], 2), (["--colour", "red"], 2)]:
    done = cli_run("print", "slips", "--home", home, "--show", number, *args, "--pdf", nobody)
    if done.returncode != code or not done.stderr.strip() or os.path.exists(nobody):
        failures.append(f"print slips {args}: exit {done.returncode} (expected {code}), {done.stderr.strip()!r}")

# --- confirmations ------------------------------------------------------------------------------
out = os.path.join(work, "confirm")
done = cli_run("confirmations", "--home", home, "--show", number, "--out", out)
if done.returncode != 0:
    failures.append(f"confirmations: exit {done.returncode}: {done.stderr}")
lines = done.stdout.splitlines()
files = [line for line in lines if line.startswith("/")]
by_owner = {}
for e in live:
    by_owner.setdefault(e["OWNER_ID"].strip(), []).append(e["REG"].strip())
pdfs = [f for f in files if f.endswith(".pdf")]
if len(pdfs) != len(by_owner) or files[-1] != os.path.join(os.path.abspath(out), "mailmerge.csv"):
    failures.append(f"confirmations: files {files} for owners {sorted(by_owner)}")
for pdf in pdfs:
    name = os.path.basename(pdf)
    owner_id = name[-9:-4]
    if any(c not in "-_." and not c.isalnum() for c in name) or os.path.dirname(pdf) != os.path.abspath(out):
        failures.append(f"confirmations: unsafe file name {pdf}")
    if regs_in(pdf) != sorted(by_owner.get(owner_id, [])):
        failures.append(f"confirmations: {name} holds {regs_in(pdf)}, expected {sorted(by_owner.get(owner_id, []))}")
with open(os.path.join(out, "mailmerge.csv"), newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
with_email = [i for i in sorted(by_owner) if i in owners and "@" in owners[i]["EMAIL"]]
if rows[0] != ["owner", "email", "file"] or sorted(r[1] for r in rows[1:]) != sorted(
        owners[i]["EMAIL"].strip() for i in with_email):
    failures.append(f"confirmations: mailmerge.csv rows {rows}")
for r in rows[1:]:
    if not os.path.isfile(r[2]):
        failures.append(f"confirmations: mailmerge.csv names a missing file {r[2]}")
if "00001" in by_owner and not any(r[0].endswith('O"Brien, Jr $(id)') for r in rows):
    failures.append(f"confirmations: the quoted owner name did not survive the CSV: {rows}")
without = [i for i in sorted(by_owner) if i not in with_email]
told = lines[lines.index("No e-mail address (mail these by post):") + 1:] if without else []
if len(told) != len(without) or not all(any(f"({i})" in t for t in told) for i in without):
    failures.append(f"confirmations: owners without e-mail told {told}, expected {without}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("slips and confirmations ok")
