"""Our tables read by other dBASE readers, and theirs read by us.

usage: interop.py QUINDLE_CLI INTEROP_WRITER WORKDIR
"""
import datetime
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, writer, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


# Ours, read by dbfread.
ours = os.path.join(work, "ours.dbf")
subprocess.run([writer, ours], check=True)
table = dbfread.DBF(ours, char_decode_errors="strict")
expect("code page", table.encoding, "cp1252")
expect("field names", table.field_names, ["NAME", "QTY", "DAY", "OK", "NOTE"])
records = list(table)
expect("live records", len(records), 2)
first, second = records
expect("name", first["NAME"], "Zoë Müller")
expect("qty", first["QTY"], 12.5)
expect("day", first["DAY"], datetime.date(2008, 3, 15))
expect("ok", first["OK"], True)
expect("note", first["NOTE"], "braces {x} and \\back\\")
expect("blank name", second["NAME"], "")
expect("blank qty", second["QTY"], None)
expect("blank day", second["DAY"], None)
expect("false", second["OK"], False)
expect("cp1252 text", second["NOTE"], "€ – “quoted”")
deleted = list(table.deleted)
expect("deleted records", [r["NAME"] for r in deleted], ["Gone"])
expect("deleted qty", deleted[0]["QTY"], -1.25)

# Theirs (python-dbf), read by us.
theirs = os.path.join(work, "theirs.dbf")
t = dbf.Table(theirs, "name C(20); qty N(6,2); day D; ok L; note C(15)", codepage="cp1252")
t.open(dbf.READ_WRITE)
t.append(("Señora Ñ", 3.25, dbf.Date(2008, 3, 15), True, "€uro"))
t.append(("gone", -1, None, False, ""))
t.append(("Last", 0, dbf.Date(2026, 12, 31), False, "x"))
dbf.delete(t[1])
t.close()
out = subprocess.run([cli, "dump", theirs, "--deleted"], check=True, capture_output=True, text=True).stdout
expect("dump of theirs", out.splitlines(), [
    "1\t \tSeñora Ñ\t  3.25\t20080315\tT\t€uro",
    "2\t*\tgone\t -1.00\t\tF\t",
    "3\t \tLast\t  0.00\t20261231\tF\tx",
])
out = subprocess.run([cli, "dump", theirs, "--key", "upper(name)", "--desc"], check=True, capture_output=True,
                     text=True).stdout
expect("ordered dump of theirs", [line.split("\t")[0] for line in out.splitlines()], ["1", "3"])

# The check command over a program folder: sound, then with a damaged table.
home = os.path.join(work, "home")
os.makedirs(os.path.join(home, "userdata"))
owners = dbf.Table(os.path.join(home, "userdata", "Owners2.dbf"),
                   "owner_id C(5); first C(25); last C(25); address C(40); city C(30); state C(20); zip C(10);"
                   " phone C(14); email C(60); country C(10); modified D; notes C(50)", codepage="cp1252")
owners.open(dbf.READ_WRITE)
owners.append(("00001", "Ann", "Smith"))
owners.close()
sound = subprocess.run([cli, "check", home], capture_output=True, text=True)
expect("check of a sound folder", (sound.returncode, sound.stdout), (0, "1 tables checked, 0 problems found\n"))
with open(os.path.join(home, "userdata", "judges2.dbf"), "wb") as junk:
    junk.write(b"\x03" + b"\xff" * 40)
damaged = subprocess.run([cli, "check", home], capture_output=True, text=True)
expect("check of a damaged folder", damaged.returncode, 1)
expect("damaged table named once", ("userdata/judges2.dbf: " in damaged.stdout, "judges2.dbf: judges2.dbf" in damaged.stdout),
       (True, False))

# A sample folder from the demo command: sound to the check, its show readable by dbfread, and
# the folder refused a second time.
demo = os.path.join(work, "demo")
made = subprocess.run([cli, "demo", demo, "--entries", "40", "--days", "3", "--seed", "7"], capture_output=True,
                      text=True)
expect("demo", (made.returncode, made.stderr), (0, ""))
checked = subprocess.run([cli, "check", demo], capture_output=True, text=True)
expect("check of the demo", (checked.returncode, checked.stdout.splitlines()[-1:]),
       (0, ["8 tables checked, 0 problems found"]))
show_files = os.listdir(os.path.join(demo, "shows"))
expect("demo show files", len(show_files), 1)
show = dbfread.DBF(os.path.join(demo, "shows", show_files[0]), char_decode_errors="strict")
expect("demo entries", len(list(show)) + len(list(show.deleted)), 40)
again = subprocess.run([cli, "demo", demo], capture_output=True, text=True)
expect("demo over a folder with data", again.returncode, 1)

# Documents of the demo show through the command line: labels to PDF, a listing to text.
labels = os.path.join(work, "team.pdf")
printed = subprocess.run([cli, "print", "team-labels", "--home", demo, "--show", "1", "--pdf", labels],
                         capture_output=True, text=True)
expect("team labels printed", printed.returncode, 0)
info = subprocess.run(["pdfinfo", labels], capture_output=True, text=True).stdout
expect("team labels on two sheets", [l.split()[-1] for l in info.splitlines() if l.startswith("Pages:")], ["2"])
words = subprocess.run(["pdftotext", labels, "-"], capture_output=True, text=True).stdout.split()
live = [r for r in show]
expect("every live entry has its label", all(r["ARM"].strip() in words for r in live), True)
big = os.path.join(work, "big.pdf")
printed = subprocess.run([cli, "print", "team-labels", "--home", demo, "--show", "1", "--size", "shipping",
                          "--order", "number", "--labels", "day:1", "--pdf", big], capture_output=True, text=True)
expect("shipping labels printed", printed.returncode, 0)
info = subprocess.run(["pdfinfo", big], capture_output=True, text=True).stdout
day1 = [r for r in live if any(v is True for n, v in r.items() if n.startswith("D1") and n[2] in "LJ")]
expect("ten shipping labels a sheet, day 1 entries only",
       [l.split()[-1] for l in info.splitlines() if l.startswith("Pages:")], [str(-(-len(day1) // 10))])
refused = subprocess.run([cli, "print", "team-labels", "--home", demo, "--show", "1", "--size", "huge",
                          "--pdf", big], capture_output=True, text=True)
expect("an unknown label size", (refused.returncode, "--size takes address|shipping" in refused.stderr), (2, True))
breeds = os.path.join(work, "breeds.txt")
listed = subprocess.run([cli, "list", "breeds-entered", "--home", demo, "--show", "1", "--txt", breeds],
                        capture_output=True, text=True)
expect("breeds listing written", listed.returncode, 0)
with open(breeds, encoding="utf-8") as f:
    listing = f.read().splitlines()
expect("breeds listing heading", listing[0].split("\t"), ["Breed".ljust(30), "Number of Entries"])
counted = sum(int(l.split("\t")[1]) for l in listing[1:] if "\t" in l)
expect("breeds listing counts the live entries", counted, len(live))
counts = os.path.join(work, "counts.pdf")
printed = subprocess.run([cli, "print", "class-counts", "--home", demo, "--show", "1", "--pdf", counts],
                         capture_output=True, text=True)
expect("class counts printed", printed.returncode, 0)
words = subprocess.run(["pdftotext", counts, "-"], capture_output=True, text=True).stdout.split()
at = next(i for i in range(len(words) - 3) if words[i:i + 4] == ["All", "Entries", "for", "Day"])
per_day = [sum(1 for r in live for name, value in r.items() if name[0] == "D" and name[1] == str(day)
               and name[2] in "LJ" and value is True) for day in (1, 2)]
expect("class counts total the live entries' classes per day", [int(w) for w in words[at + 4:at + 6]], per_day)
missing = subprocess.run([cli, "print", "team-labels", "--home", demo, "--show", "9", "--pdf", labels],
                         capture_output=True, text=True)
expect("a show that is not there", missing.returncode, 1)

# A master another program saved in DOS code page 850: check names it, the program converts it
# when it opens the folder, and dbfread reads the converted table and the copy kept of the
# original alike.
owners_path = os.path.join(demo, "userdata", "Owners2.dbf")
with open(owners_path, "rb") as f:
    raw = bytearray(f.read())
start = raw[8] | raw[9] << 8
raw[start:] = raw[start:].decode("cp1252").encode("cp850")
raw[29] = 0x02
first_at = start + 1
for field in dbfread.DBF(owners_path).fields:
    if field.name == "FIRST":
        raw[first_at:first_at + field.length] = "Zoë Øster".encode("cp850").ljust(field.length)
        break
    first_at += field.length
with open(owners_path, "wb") as f:
    f.write(raw)
checked = subprocess.run([cli, "check", demo], capture_output=True, text=True)
expect("check names the 850 table", "userdata/Owners2.dbf: is in DOS code page 850, not Windows-1252" in checked.stdout,
       True)
foreign = dbfread.DBF(owners_path, char_decode_errors="strict")
expect("the 850 table as dbfread reads it", (foreign.encoding, list(foreign)[0]["FIRST"]), ("cp850", "Zoë Øster"))
before = [dict(r) for r in foreign]
opened = subprocess.run([cli, "list", "breeds-entered", "--home", demo, "--show", "1", "--txt", breeds],
                        capture_output=True, text=True)
expect("conversion told", (opened.returncode, "Owners2.dbf: was in DOS code page 850" in opened.stderr), (0, True))
converted = dbfread.DBF(owners_path, char_decode_errors="strict")
expect("converted table", (converted.encoding, [dict(r) for r in converted]), ("cp1252", before))
backup = dbfread.DBF(os.path.join(demo, "userdata", "Owners2.BAK"), char_decode_errors="strict")
expect("original kept", (backup.encoding, [dict(r) for r in backup]), ("cp850", before))

for f in failures:
    print("FAIL", f)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
