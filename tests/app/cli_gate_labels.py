"""quindle-cli print gate-sheets and score-labels on a sample folder: the gate sheets' plain
text holds every entry of the classes asked for once (read against dbfread), the score labels
one label per entry and class run; options and values it does not know refused with exit code
2; a file it cannot write named, exit code 1.

usage: cli_gate_labels.py QUINDLE_CLI WORKDIR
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
subprocess.run([cli, "demo", home, "--entries", "60", "--days", "2", "--seed", "5"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
entries = [e for e in dbfread.DBF(show, char_decode_errors="strict")]
failures = []


def run(document, *args):
    return subprocess.run([cli, "print", document, "--home", home, "--show", number, *args],
                          capture_output=True, text=True)


def teams_in(day, fields):
    return sorted({e["ARM"].strip() for e in entries if any(e[f] for f in fields) and e["ARM"].strip()})


# Gate sheets of day 2, Level 1 run 1 and JR Novice run 1, as text: one line per entry.
text = os.path.join(work, "GateInfo.txt")
result = run("gate-sheets", "--day", "2", "--classes", "L1R1,J1R1", "--text", text)
if result.returncode != 0:
    failures.append(f"gate text: exit {result.returncode}: {result.stderr.strip()}")
else:
    with open(text, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    if lines[-1] != "":
        failures.append("gate text: the last line is not ended")
    lines = lines[:-1]
    if len({len(line) for line in lines}) > 1:
        failures.append("gate text: lines of different lengths")
    for key, fields in (("L1R1", ["D2L1AR1", "D2L1BR1"]), ("J1R1", ["D2J1R1"])):
        printed = sorted(line.split()[1] for line in lines if line.startswith(key + " "))
        if printed != teams_in(2, fields):
            failures.append(f"gate text {key}: teams {printed}, want {teams_in(2, fields)}")
    if any("99999" in line for line in lines):
        failures.append("gate text: a blank row was written")

pdf = os.path.join(work, "gate.pdf")
result = run("gate-sheets", "--day", "1", "--breeds", "short", "--pdf", pdf)
if result.returncode != 0 or not os.path.getsize(pdf):
    failures.append(f"gate pdf: exit {result.returncode}: {result.stderr.strip()}")

# Score labels of day 1, Level 1 run 1: one label per team number, each on the PDF.
pdf = os.path.join(work, "labels.pdf")
result = run("score-labels", "--day", "1", "--classes", "L1R1", "--start", "4", "--pdf", pdf)
if result.returncode != 0:
    failures.append(f"labels: exit {result.returncode}: {result.stderr.strip()}")
else:
    words = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout.split()
    for team in teams_in(1, ["D1L1AR1", "D1L1BR1"]):
        if team not in words:
            failures.append(f"labels: team {team} has no label")

for document, args in (("gate-sheets", ["--colour", "red", "--pdf", pdf]),
                       ("gate-sheets", ["--breeds", "medium", "--pdf", pdf]),
                       ("gate-sheets", ["--classes", "L9R1", "--pdf", pdf]),
                       ("gate-sheets", ["--day", "9", "--pdf", pdf]),
                       ("score-labels", ["--start", "31", "--pdf", pdf]),
                       ("score-labels", ["--text", text, "--pdf", pdf]),
                       ("score-labels", ["--day", "1"])):
    result = run(document, *args)
    if result.returncode != 2:
        failures.append(f"{document} {args}: exit {result.returncode}, want 2")

unwritable = os.path.join(work, "no", "such", "folder", "GateInfo.txt")
result = run("gate-sheets", "--text", unwritable)
if result.returncode != 1 or unwritable not in result.stderr:
    failures.append(f"unwritable text: exit {result.returncode}: {result.stderr.strip()}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
