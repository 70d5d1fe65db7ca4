"""quindle-cli mailing-list process, the mailing-list listings and the address labels on a sample
folder: processing adds each exhibitor once (read back by dbfread), a second run is refused
without --again and adds no record with it; entry labels one per exhibitor (pdftotext), mailing
labels leave stored names out, return labels refuse a start column past the sheet with the
window's message; unknown options exit 2.

usage: cli_mailing.py QUINDLE_CLI WORKDIR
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
subprocess.run([cli, "demo", home, "--entries", "50", "--days", "1", "--seed", "7"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
entries = [e for e in dbfread.DBF(show, char_decode_errors="strict")]
exhibitors = {(e["FIRST"].strip(), e["LAST"].strip()) for e in entries}
live = {(e["FIRST"].strip(), e["LAST"].strip()) for e in entries if not e.get("_deleted")}
failures = []


def cli_run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def mailing():
    path = glob.glob(os.path.join(home, "userdata", "[mM]aildb2.dbf"))[0]
    return list(dbfread.DBF(path, char_decode_errors="strict"))


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


result = cli_run("mailing-list", "process", "--home", home, "--show", number)
if result.returncode != 0:
    failures.append(f"process: exit {result.returncode}: {result.stderr.strip()}")
records = mailing()
names = [(r["FIRST"].strip(), r["LAST"].strip()) for r in records]
if sorted(names) != sorted(exhibitors):
    failures.append(f"process: {len(names)} records for {len(exhibitors)} exhibitors")
if any(r["LASTSHOW"].strip() != number for r in records):
    failures.append("process: a lastshow other than the show number")

result = cli_run("mailing-list", "process", "--home", home, "--show", number)
if result.returncode != 1 or "already been processed" not in result.stderr:
    failures.append(f"second process: exit {result.returncode}: {result.stderr.strip()}")
result = cli_run("mailing-list", "process", "--home", home, "--show", number, "--again", "yes")
again = mailing()
if result.returncode != 0 or len(again) != len(records):
    failures.append(f"process --again: exit {result.returncode}, {len(again)} records (was {len(records)})")

# Entry address labels: one per exhibitor.
pdf = os.path.join(work, "address.pdf")
result = cli_run("print", "address-labels", "--home", home, "--show", number, "--start", "4", "--pdf", pdf)
if result.returncode != 0:
    failures.append(f"address-labels: exit {result.returncode}: {result.stderr.strip()}")
else:
    text = pdf_text(pdf)
    for first, last in live:
        if text.count(f"{first} {last}") < 1:
            failures.append(f"address-labels: no label for {first} {last}")

# Mailing labels: every active name; snail mail only leaves out those with an e-mail address.
for mode, expected in (("all", len(again)), ("snail", sum(1 for r in again if not r["EMAIL"].strip()))):
    pdf = os.path.join(work, f"mailing-{mode}.pdf")
    result = cli_run("print", "mailing-labels", "--home", home, "--mode", mode, "--pdf", pdf)
    if expected == 0:
        if result.returncode != 1:
            failures.append(f"mailing-labels {mode}: no labels, exit {result.returncode}")
        continue
    if result.returncode != 0:
        failures.append(f"mailing-labels {mode}: exit {result.returncode}: {result.stderr.strip()}")
        continue
    text = pdf_text(pdf)
    found = sum(1 for r in again if f"{r['FIRST'].strip()} {r['LAST'].strip()}" in text)
    if found != expected:
        failures.append(f"mailing-labels {mode}: {found} names printed, {expected} expected")

# Return labels: the start column rule, and the count.
result = cli_run("print", "return-labels", "--home", home, "--size", "30", "--column", "4", "--pdf",
                 os.path.join(work, "r.pdf"))
if result.returncode != 2 or "Max Columns exceeded - Try again" not in result.stderr:
    failures.append(f"return-labels column 4 of 3: exit {result.returncode}: {result.stderr.strip()[:80]}")
pdf = os.path.join(work, "return.pdf")
result = cli_run("print", "return-labels", "--home", home, "--count", "85", "--row", "20", "--column", "4",
                 "--pdf", pdf)
pages = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
if result.returncode != 0 or not any(l.split() == ["Pages:", "3"] for l in pages.splitlines()):
    failures.append(f"return-labels 85 from the last slot: exit {result.returncode}, {pages.strip()[-40:]}")

# Listings.
out = os.path.join(work, "mailing.txt")
result = cli_run("list", "mailing-list", "--home", home, "--order", "zip", "--txt", out)
if result.returncode != 0:
    failures.append(f"list mailing-list: exit {result.returncode}: {result.stderr.strip()}")
else:
    with open(out, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    if lines[0] != "Address Info for Individuals in Database" or len([l for l in lines if l]) != 4 + len(again):
        failures.append(f"list mailing-list: {len(lines)} lines")
result = cli_run("list", "mailing-emails", "--home", home, "--rtf", os.path.join(work, "emails.rtf"))
if result.returncode != 0:
    failures.append(f"list mailing-emails: exit {result.returncode}: {result.stderr.strip()}")

for args in (["print", "mailing-labels", "--home", home, "--size", "80", "--pdf", pdf],
             ["print", "return-labels", "--home", home, "--start", "2", "--pdf", pdf],
             ["list", "mailing-list", "--home", home, "--show", number, "--txt", out],
             ["mailing-list", "process", "--home", home, "--show", number, "--again", "maybe"],
             ["mailing-list", "purge", "--home", home]):
    result = cli_run(*args)
    if result.returncode != 2:
        failures.append(f"{' '.join(args[:2])}: exit {result.returncode}, 2 expected")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
