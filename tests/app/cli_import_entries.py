"""quindle-cli import-entries with the two sample exports of tests/data/online on a sample show:
a dry run writes nothing; the first file's entries arrive (read back by dbfread) with their
class runs, owners made by the owner rules, the dog master written and the mapping saved, and
its faulty rows left out; read again, every dog is in the show already; the second file
(semicolons, Windows-1252, several classes a cell) arrives through a mapping made from its
own column names; a dog the dog master knows is entered as the file has it and changes the dog
master only with --update-known; a byte that is not UTF-8 in a UTF-8 file is named by its line;
bad calls exit 1 or 2.

usage: cli_import_entries.py QUINDLE_CLI WORKDIR SAMPLES_DIR
"""
import glob
import os
import shutil
import subprocess
import sys

import dbfread

cli, work, samples = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "20", "--days", "2", "--seed", "5"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
sample_a = os.path.join(samples, "entryservice-a.csv")
sample_b = os.path.join(samples, "entryservice-b.csv")
failures = []


def cli_run(*args):
    return subprocess.run([cli, "import-entries", "--home", home, *args], capture_output=True, text=True)


def table(folder, name):
    path = [p for p in glob.glob(os.path.join(home, folder, "*")) if os.path.basename(p).lower() == name.lower()][0]
    return list(dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict"))


def entries():
    return list(dbfread.DBF(show, encoding="cp1252", char_decode_errors="strict"))


def by_reg(reg):
    return [e for e in entries() if e["REG"].strip() == reg]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def ticked(entry):
    return sorted(k for k, v in entry.items() if v is True and k[:1] == "D" and k[1:2].isdigit())


before = entries()
show_bytes = read_bytes(show)
settings = os.path.join(home, "gendefs.ini")

# A dry run: the preview and what would be done, nothing written.
result = cli_run("--show", "1", "--mapping", "Entry Service A", sample_a, "--dry-run")
if result.returncode != 0 or "Dry run: nothing was written." not in result.stdout \
        or "Entries to import: 4" not in result.stdout:
    failures.append(f"dry run: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
if read_bytes(show) != show_bytes or "CSV Mapping" in open(settings, encoding="utf-8").read():
    failures.append("dry run: something was written")

# The first file.
result = cli_run("--show", "1", "--mapping", "Entry Service A", sample_a)
if result.returncode != 0:
    failures.append(f"first file: exit {result.returncode}, {result.stderr!r}")
for line in ["Entries imported: 4", "New dogs: 4", "New owners: 4", "    with errors: 2",
             "Line 11  -  Mystery Dog  (Pat Quinn)  1 class run: Error: no registration number"]:
    if line not in result.stdout.splitlines():
        failures.append(f"first file: no line {line!r} in {result.stdout!r}")
after = entries()
if len(after) != len(before) + 4:
    failures.append(f"first file: {len(after) - len(before)} entries added, want 4")
sky = by_reg("R-21-04417")
if len(sky) != 1 or ticked(sky[0]) != ["D1L2BR1", "D1L2BR2", "D2L2BR1"] or sky[0]["JMP_HT"] != "16" \
        or sky[0]["LAST"].strip() != "Whitfield":
    failures.append(f"Sky: {sky}")
pounce = by_reg("R-22-10093")
if len(pounce) != 1 or pounce[0]["LAST"].strip() != "O'Reilly, Jr." or pounce[0]["NOTES"].strip() != "=Arrives late Saturday":
    failures.append(f"Pounce: {pounce}")
lulu = by_reg("R-23-00815")
if len(lulu) != 1 or lulu[0]["DOG"].strip() != "Lucja z Pomorza" or lulu[0]["FIRST"].strip() != "Zoë" \
        or ticked(lulu[0]) != ["D2L1BR1", "D2LPR1"]:
    failures.append(f"Lulu: {lulu}")
if by_reg("R-24-55120") or [e for e in after if e["DOG"].strip() == "Mystery Dog"]:
    failures.append("first file: a faulty row was imported")
owners = {o["EMAIL"].strip(): o for o in table("userdata", "owners2.dbf")}
karen = owners.get("karen.whitfield@example.com")
if not karen or karen["STATE"].strip() != "NY" or karen["ADDRESS"].strip() != "14 Orchard Ln" \
        or karen["OWNER_ID"].strip() != sky[0]["OWNER_ID"].strip():
    failures.append(f"owner Karen: {karen}")
dogs = {d["REG"].strip(): d for d in table("userdata", "dogmaster2.dbf")}
if "R-21-04417" not in dogs or str(dogs["R-21-04417"]["BDATE"]) != "2019-04-12" \
        or dogs["R-21-04417"]["OWNER2"].strip() != "Tom Whitfield":
    failures.append(f"dog master Sky: {dogs.get('R-21-04417')}")
if "[CSV Mapping Entry Service A]" not in open(settings, encoding="utf-8").read():
    failures.append("first file: the mapping was not saved")
if read_bytes(glob.glob(os.path.join(home, "shows", "*-import.BAK"))[0]) != show_bytes:
    failures.append("first file: the show kept aside is not the show before the import")

# The same file again: every dog is entered already.
result = cli_run("--show", "1", "--mapping", "Entry Service A", sample_a)
if result.returncode != 0 or "    in the show already: 4" not in result.stdout.splitlines() or len(entries()) != len(after):
    failures.append(f"again: exit {result.returncode}, {result.stdout!r}")

# The second file: semicolons, Windows-1252, several classes in one cell.
result = cli_run("--show", "1", "--mapping", "Entry Service B", sample_b)
if result.returncode != 0 or "Entries imported: 3" not in result.stdout.splitlines():
    failures.append(f"second file: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
if 'Error: class "Rally Games - Saturday" is not mapped' not in result.stdout:
    failures.append(f"second file: Gizmo's class: {result.stdout!r}")
latte = by_reg("R-19-33001")
if len(latte) != 1 or latte[0]["DOG"].strip() != "Renée's Café au Lait" or latte[0]["JMP_HT"] != " 8" \
        or ticked(latte[0]) != ["D1L1AR1", "D2L1AR2"] or latte[0]["WORKER"] is not True:
    failures.append(f"Latte: {latte}")
tuff = by_reg("R-20-41877")
if len(tuff) != 1 or tuff[0]["USE_FOOD"] is not True or ticked(tuff[0]) != ["D1L2BR1", "D1L2BR2", "D2L2BR1"]:
    failures.append(f"Tuff: {tuff}")
if by_reg("R-21-77777"):
    failures.append("second file: Gizmo was imported with a class the mapping lacks")

# Dogs the dog master knows, entered under other names: each entry is the dog as entered, and the
# dog master takes the file's name only with --update-known. The file is UTF-8 but for one byte,
# which is read as Windows-1252 and named by its line.
entered = {e["REG"].strip() for e in entries()}
known = [d for d in table("userdata", "dogmaster2.dbf") if d["REG"].strip() not in entered][:2]
if len(known) < 2:
    failures.append(f"the sample folder has {len(known)} dogs in the dog master that are not entered, want 2")
else:
    def known_row(dog):
        return (f'{dog["REG"].strip()},{dog["DOG"].strip()} Again,,,16,,{dog["FIRST"].strip()},{dog["LAST"].strip()},'
                f',,,,,,,Level 2 B Run 1 \u2013 Sat,\r\n').encode("utf-8")
    header = read_bytes(sample_a).splitlines()[0] + b"\r\n"
    for number, (dog, update) in enumerate([(known[0], []), (known[1], ["--update-known"])]):
        stray = os.path.join(work, f"known-{number}.csv")
        with open(stray, "wb") as f:
            f.write(header + known_row(dog) + f"R-25-0000{number},".encode() + b"Jos\xe9\xe2\x80\x99s Caf\xc3\xa9"
                    + b",,Pug,16,,Ann,Ode,,,,,,,,Level 2 B Run 1 \xe2\x80\x93 Sat,\r\n")
        reg = dog["REG"].strip()
        result = cli_run("--show", "1", "--mapping", "Entry Service A", stray, *update)
        out = result.stdout.splitlines()
        master = [d for d in table("userdata", "dogmaster2.dbf") if d["REG"].strip() == reg]
        want_master = dog["DOG"].strip() + (" Again" if update else "")
        for line in [f"{stray}: 2 rows, UTF-8 except 1 byte on line 3, read as Windows-1252, separated by commas",
                     f'    differs: Registered Name "{dog["DOG"].strip()}" in the dog master, "{dog["DOG"].strip()} Again" in the file',
                     "    the dog master takes the file's values" if update else "    the dog master is left as it is",
                     '    note: line 3 holds a byte that is not UTF-8, read as "\u00e9" (Windows-1252)',
                     f"Known dogs updated: {1 if update else 0}"]:
            if line not in out:
                failures.append(f"known dog {update}: no line {line!r} in {result.stdout!r}")
        if result.returncode != 0 or [e["DOG"].strip() for e in by_reg(reg)] != [dog["DOG"].strip() + " Again"] \
                or [d["DOG"].strip() for d in master] != [want_master]:
            failures.append(f"known dog {update}: exit {result.returncode}, entry {by_reg(reg)}, dog master {master}")
        if [e["DOG"].strip() for e in by_reg(f"R-25-0000{number}")] != ["Jos\u00e9\u2019s Caf\u00e9"]:
            failures.append(f"stray byte: {by_reg(f'R-25-0000{number}')}")

# Calls that cannot be done (1) or are not understood (2).
not_csv = os.path.join(work, "photo.csv")
with open(not_csv, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR")
for args, code in [(["--show", "1", "--mapping", "A", os.path.join(work, "missing.csv")], 1),
                   (["--show", "1", "--mapping", "A", not_csv], 1),
                   (["--show", "9", "--mapping", "A", sample_a], 1),
                   (["--show", "1", "--mapping", "A[1]", sample_a], 2),
                   (["--show", "1", "--mapping", "A", "--colour", "red", sample_a], 2),
                   (["--show", "1", "--mapping", "A"], 2)]:
    result = cli_run(*args)
    if result.returncode != code or not result.stderr.strip():
        failures.append(f"{args}: exit {result.returncode}, want {code}: {result.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("both sample exports imported, previewed, refused and repeated as asked")
