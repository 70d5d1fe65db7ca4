"""quindle-cli print exhibitor-index and list emails|emails-sent|notes|workers|waitlist|
exhibitor-index on a sample folder: the index PDF read back by pdftotext and pdfinfo holds every
owner entered in a class, phone numbers only in the full-page format; the listings agree with
the show table read by dbfread; options and values the commands do not know are refused with
exit code 2, an output that cannot be written with exit code 1.

usage: cli_exhibitor_index.py QUINDLE_CLI WORKDIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "80", "--days", "2", "--seed", "11"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
table = dbfread.DBF(show, char_decode_errors="strict", load=True)
records = table.records  # live records, in record order
deleted = table.deleted
owners_file = [f for f in glob.glob(os.path.join(home, "**", "*.dbf"), recursive=True)
               if os.path.basename(f).lower() == "owners2.dbf"][0]
owners = {o["OWNER_ID"].strip(): o for o in dbfread.DBF(owners_file, char_decode_errors="strict")}
class_fields = [f for f in table.field_names if re.fullmatch(r"D\d(L[123][AB]|LP|LV|J[123P])R\d", f)]
failures = []


def run(*args):
    return subprocess.run([cli, *args, "--home", home, "--show", number], capture_output=True, text=True)


def pdf_text(path, *options):
    return subprocess.run(["pdftotext", *options, path, "-"], capture_output=True, text=True, check=True).stdout


def page_size(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    width, height = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups()
    return round(float(width)), round(float(height))


entered = [r for r in records if any(r[f] for f in class_fields)]
flat = lambda text: re.sub(r"\s+", " ", text)

# The booklet: two half pages to a landscape Letter sheet, every owner entered in a class once
# or more, no phone numbers.
booklet = os.path.join(work, "booklet.pdf")
result = run("print", "exhibitor-index", "--start-page", "5", "--club-name", "yes", "--pdf", booklet)
if result.returncode != 0:
    failures.append(f"booklet: exit {result.returncode}: {result.stderr.strip()}")
else:
    text = flat(pdf_text(booklet))
    if page_size(booklet) != (792, 612):
        failures.append(f"booklet: page size {page_size(booklet)}")
    for word in ("Exhibitors Index", "Page 5", "Page 6"):
        if word not in text:
            failures.append(f"booklet: no {word!r}")
    for r in entered:
        name = f'{r["LAST"].strip()}, {r["FIRST"].strip()}'
        if name not in text:
            failures.append(f"booklet: {name!r} missing")
    for r in records:
        if not any(r[f] for f in class_fields) and f'{r["LAST"].strip()}, {r["FIRST"].strip()}' in text:
            failures.append(f"booklet: {r['LAST']!r} entered in no class is printed")
    phones = [o["PHONE"].strip() for o in owners.values() if o["PHONE"].strip()]
    if any(p in text for p in phones):
        failures.append("booklet: a phone number is printed")

# The full page: portrait, with the phones when asked for.
full = os.path.join(work, "full.pdf")
result = run("print", "exhibitor-index", "--format", "full-page", "--phones", "yes", "--pdf", full)
if result.returncode != 0:
    failures.append(f"full page: exit {result.returncode}: {result.stderr.strip()}")
else:
    text = flat(pdf_text(full))
    if page_size(full) != (612, 792):
        failures.append(f"full page: page size {page_size(full)}")
    for r in entered[:10]:
        owner = owners.get(r["OWNER_ID"].strip())
        # A phone may be wrapped after its hyphen.
        if owner and owner["PHONE"].strip() and owner["PHONE"].strip() not in text.replace("- ", "-"):
            failures.append(f"full page: phone of {r['LAST']!r} missing")

# The listings as text, against the table.
def listing(which):
    out = os.path.join(work, which + ".txt")
    result = run("list", which, "--txt", out)
    if result.returncode != 0:
        failures.append(f"list {which}: exit {result.returncode}: {result.stderr.strip()}")
        return []
    with open(out, encoding="utf-8", newline="") as f:
        content = f.read()
    if not content.endswith("\r\n"):
        failures.append(f"list {which}: the last line is not ended")
    return content.split("\r\n")[:-1]


every = list(records) + list(deleted)
for which, field, title in (("workers", "WORKER", "Volunteer Workers"), ("waitlist", "WAITLIST", "Entries On WaitList"),
                            ("emails-sent", "EMAILSENT", "Confirmations Sent Via Email Listing")):
    lines = listing(which)
    if not lines:
        continue
    total = sum(1 for r in every if r[field])
    if not (lines[0].startswith(title) and lines[0].endswith(f"***  Total = {total}  ***")):
        failures.append(f"list {which}: title {lines[0]!r}, want total {total}")
    body = lines[6:]
    listed = records if which != "emails-sent" else every
    want = sum(1 for r in listed if r[field])
    if len(body) != want:
        failures.append(f"list {which}: {len(body)} lines, want {want}")
    if which == "waitlist" and not all(re.search(r"\tRec # \d+$", line) for line in body):
        failures.append(f"list waitlist: lines without a record number: {body[:2]!r}")

notes = listing("notes")
want = sum(1 for r in every if (r["NOTES"] or "").strip())
if len([line for line in notes[4:] if line.strip()]) != want:
    failures.append(f"list notes: {notes[4:]!r}, want {want} notes")

emails = listing("emails")
if emails[:3] != ["Email Addresses in Current Show", " ", "Full Name\tEmail Address"]:
    failures.append(f"list emails: heading {emails[:3]!r}")
for line in emails[4:]:
    name, _, email = line.partition("\t")
    if email and "@" not in email:
        failures.append(f"list emails: {line!r}")

index = listing("exhibitor-index")
blocks = [line for line in index if "   Entries:  " in line]
teams = sorted(team.strip() for line in blocks for team in line.split("Entries:  ")[1].split(","))
if teams != sorted(r["ARM"].strip() for r in records):
    failures.append("list exhibitor-index: the team numbers are not every entry's once")

# Refused: options and values the commands do not know, and combinations the windows lack.
pdf = os.path.join(work, "refused.pdf")
txt = os.path.join(work, "refused.txt")
for args in (["print", "exhibitor-index", "--colour", "red", "--pdf", pdf],
             ["print", "exhibitor-index", "--format", "tabloid", "--pdf", pdf],
             ["print", "exhibitor-index", "--phones", "yes", "--pdf", pdf],
             ["print", "exhibitor-index", "--format", "full-page", "--start-side", "right", "--pdf", pdf],
             ["print", "exhibitor-index", "--style", "wavy", "--pdf", pdf],
             ["print", "exhibitor-index", "--start-page", "0", "--pdf", pdf],
             ["print", "exhibitor-index", "--bold", "maybe", "--pdf", pdf],
             ["print", "exhibitor-index"],
             ["list", "workers", "--phones", "yes", "--txt", txt],
             ["list", "exhibitor-index", "--bold", "yes", "--txt", txt],
             ["list", "notes", "--rtf", txt, "--txt", txt],
             ["list", "emails"]):
    result = run(*args)
    if result.returncode != 2:
        failures.append(f"{args}: exit {result.returncode}, want 2")
    if os.path.exists(pdf) or os.path.exists(txt):
        failures.append(f"{args}: wrote a file")

result = run("list", "workers", "--txt", os.path.join(work, "no-such-folder", "w.txt"))
if result.returncode != 1 or "could not be written" not in result.stderr:
    failures.append(f"unwritable listing: exit {result.returncode}: {result.stderr.strip()}")

for f in failures:
    print("FAIL", f)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
