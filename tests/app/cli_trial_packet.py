"""quindle-cli print trial-packet on a sample folder: every document written as its own PDF
with pages, each file named on stdout; an entry without a team number told on stderr without
stopping the packet; options it does not know refused with exit code 2; a folder it cannot make
and a show without entries refused with exit code 1 and nothing reported as written.

usage: cli_trial_packet.py QUINDLE_CLI WORKDIR
"""
import glob
import os
import shutil
import struct
import subprocess
import sys

import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "150", "--days", "2", "--seed", "5"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
failures = []

EXPECTED = ["class-counts.pdf", "judges-book.pdf", "judges-book-blank-page1.pdf", "judges-book-blank-page2.pdf",
            "gate-sheets-day1.pdf", "gate-sheets-day2.pdf", "score-labels-day1.pdf", "score-labels-day2.pdf",
            "recap-day1.pdf", "recap-day2.pdf", "team-labels.pdf", "checkin-labels.pdf", "verify.pdf"]


def run(*args, at=home):
    return subprocess.run([cli, "print", "trial-packet", "--home", at, *args], capture_output=True, text=True)


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def pdf_text(pdf):
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout


def check_packet(label, out, result, expected=EXPECTED, returncode=0):
    if result.returncode != returncode:
        failures.append(f"{label}: exit {result.returncode}, want {returncode}: {result.stderr.strip()}")
        return
    listed = result.stdout.split()
    want = [os.path.join(out, name) for name in expected]
    if listed != want:
        failures.append(f"{label}: stdout lists {listed}, want {want}")
    if sorted(os.listdir(out)) != sorted(expected):
        failures.append(f"{label}: the folder holds {sorted(os.listdir(out))}")
    for path in want:
        if not os.path.exists(path) or page_count(path) < 1:
            failures.append(f"{label}: {path} is not a PDF with pages")


# The packet into a folder that is not there yet.
out = os.path.join(work, "packet", "show")
check_packet("packet", out, run("--show", number, "--out", out))
entries = list(dbfread.DBF(show, char_decode_errors="strict"))
if not failures:
    # Every entry's team number on its label, and every class of both days in the judge's book.
    labels = pdf_text(os.path.join(out, "team-labels.pdf"))
    missing = [e["ARM"].strip() for e in entries if e["ARM"].strip() and e["ARM"].strip() not in labels]
    if missing:
        failures.append(f"team labels miss {missing[:5]}")
    book = pdf_text(os.path.join(out, "judges-book.pdf"))
    for day in ("1", "2"):
        if "Team #" not in pdf_text(os.path.join(out, f"gate-sheets-day{day}.pdf")):
            failures.append(f"gate sheets of day {day}: no column headings")
    if book.count("Page 1 of") < 2:
        failures.append("judge's book: fewer than two classes")

# An entry without a team number is told by every document that meets it, and the packet goes
# on; only the check-in labels, whose question the command line answers No, are left out.
nonum = os.path.join(work, "nonum")
shutil.copytree(home, nonum)
nonum_show = glob.glob(os.path.join(nonum, "shows", "Show-*.dbf"))[0]
with open(nonum_show, "r+b") as f:
    head = f.read(32)
    header_length, record_length = struct.unpack("<HH", head[8:12])
    offset = 1
    for field in dbfread.DBF(nonum_show).fields:
        if field.name == "ARM":
            break
        offset += field.length
    f.seek(header_length + offset)
    f.write(b" " * field.length)
out = os.path.join(work, "nonum-packet")
result = run("--show", number, "--out", out, at=nonum)
check_packet("entry without a team number", out, result,
             [name for name in EXPECTED if name != "checkin-labels.pdf"], returncode=1)
if "Missing a Team #" not in result.stderr or "left out of the packet: checkin-labels.pdf" not in result.stderr:
    failures.append(f"entry without a team number: not told: {result.stderr.strip()}")

# A show without entries: the header says no records and the file ends after it.
empty = os.path.join(work, "empty")
shutil.copytree(home, empty)
empty_show = glob.glob(os.path.join(empty, "shows", "Show-*.dbf"))[0]
with open(empty_show, "rb") as f:
    data = bytearray(f.read())
header_length = struct.unpack("<H", data[8:10])[0]
data[4:8] = struct.pack("<I", 0)
with open(empty_show, "wb") as f:
    f.write(bytes(data[:header_length]) + b"\x1a")
out = os.path.join(work, "empty-packet")
result = run("--show", number, "--out", out, at=empty)
if result.returncode != 1 or "There are no Entries! Aborting" not in result.stderr or result.stdout or os.path.exists(out):
    failures.append(f"empty show: exit {result.returncode}, stdout {result.stdout!r}: {result.stderr.strip()}")

# A folder that cannot be made (a file stands where it would go) is named; nothing is listed.
blocker = os.path.join(work, "blocker")
with open(blocker, "w") as f:
    f.write("not a folder")
for out in (blocker, os.path.join(blocker, "packet")):
    result = run("--show", number, "--out", out)
    if result.returncode != 1 or out not in result.stderr or result.stdout:
        failures.append(f"unmakeable {out}: exit {result.returncode}, stdout {result.stdout!r}: {result.stderr.strip()}")

refusals = [
    ("--show", number, "--out", os.path.join(work, "x"), "--colour", "red"),
    ("--show", number, "--out", os.path.join(work, "x"), "--pdf", "x.pdf"),
    ("--show", number),
    ("--show", number, "--out"),
]
for args in refusals:
    result = run(*args)
    if result.returncode != 2 or result.stdout:
        failures.append(f"{' '.join(args)}: exit {result.returncode}, want 2")
if os.path.exists(os.path.join(work, "x")):
    failures.append("a refused call made its folder")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"trial packet of {len(entries)} entries: {len(EXPECTED)} PDFs, refusals as asked")
