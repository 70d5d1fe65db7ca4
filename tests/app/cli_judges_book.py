"""quindle-cli print judges-book on a sample folder: the sheets of the classes asked for, each
its own page set, read back by pdftotext against the entries read by dbfread; blank sheets;
options and values it does not know refused with exit code 2; a PDF it cannot write named.

usage: cli_judges_book.py QUINDLE_CLI WORKDIR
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
subprocess.run([cli, "demo", home, "--entries", "150", "--days", "2", "--seed", "3"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
entries = [e for e in dbfread.DBF(show, char_decode_errors="strict")]
failures = []


def run(*args):
    return subprocess.run([cli, "print", "judges-book", "--home", home, *args], capture_output=True, text=True)


def pages(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return text.split("\f")[:-1]


# Level 1 run 1 on day 1: every entry ticked in either division with a team number, once each.
teams = sorted({e["ARM"].strip() for e in entries
                if (e["D1L1AR1"] or e["D1L1BR1"]) and e["ARM"].strip()})
pdf = os.path.join(work, "l1r1.pdf")
result = run("--show", number, "--day", "1", "--classes", "L1R1", "--pdf", pdf)
if result.returncode != 0:
    failures.append(f"L1R1: exit {result.returncode}: {result.stderr.strip()}")
else:
    sheets = pages(pdf)
    want_pages = 1 if len(teams) < 13 else 2 + max(0, len(teams) - 13) // 24
    if len(sheets) != want_pages:
        failures.append(f"L1R1: {len(sheets)} pages for {len(teams)} entries, want {want_pages}")
    printed = [line.split()[0] for page in sheets for line in page.splitlines()
               if line.split() and line.split()[0] in teams]
    if sorted(printed) != teams:
        failures.append(f"L1R1: teams {printed}, want {teams}")
    for i, page in enumerate(sheets):
        if f"Page {i + 1} of {len(sheets)}" not in page:
            failures.append(f"L1R1: page {i + 1} has no page set text")

# Every class of day 2 with results: one page set per class.
pdf = os.path.join(work, "day2.pdf")
result = run("--show", number, "--day", "2", "--results", "yes", "--pdf", pdf)
if result.returncode != 0:
    failures.append(f"day 2: exit {result.returncode}: {result.stderr.strip()}")
elif sum(page.count("Page 1 of") for page in pages(pdf)) < 2:
    failures.append("day 2: fewer than two classes printed")

for which, title in (("page1", True), ("page2", False)):
    pdf = os.path.join(work, f"blank-{which}.pdf")
    result = run("--blank", which, "--club-name", "yes", "--pdf", pdf)
    if result.returncode != 0:
        failures.append(f"blank {which}: exit {result.returncode}: {result.stderr.strip()}")
        continue
    sheet = pages(pdf)
    if len(sheet) != 1 or ("Trial Score Reporting Sheet" in sheet[0]) != title:
        failures.append(f"blank {which}: {sheet}")

refusals = [
    ("--show", number, "--colour", "red", "--pdf", "x.pdf"),
    ("--show", number, "--results", "maybe", "--pdf", "x.pdf"),
    ("--show", number, "--day", "9", "--pdf", "x.pdf"),
    ("--show", number, "--classes", "L9R1", "--pdf", "x.pdf"),
    ("--blank", "page3", "--pdf", "x.pdf"),
    ("--blank", "page1", "--day", "1", "--pdf", "x.pdf"),
    ("--show", number, "--pdf"),
]
for args in refusals:
    result = run(*args)
    if result.returncode != 2:
        failures.append(f"{' '.join(args)}: exit {result.returncode}, want 2")

unwritable = os.path.join(work, "no-such-folder", "book.pdf")
result = run("--show", number, "--day", "1", "--classes", "L1R1", "--pdf", unwritable)
if result.returncode != 1 or unwritable not in result.stderr:
    failures.append(f"unwritable: exit {result.returncode}: {result.stderr.strip()}")
result = run("--show", number, "--day", "1", "--classes", "L3R4", "--pdf", os.path.join(work, "x.pdf"))
if result.returncode != 1 or "L3R4" not in result.stderr:
    failures.append(f"class not offered: exit {result.returncode}: {result.stderr.strip()}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"judge's book of {len(teams)} teams, a day with results and both blank sheets printed")
