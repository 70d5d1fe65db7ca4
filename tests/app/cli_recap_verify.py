"""quindle-cli print recap and verify and list judging-schedule on a sample folder: a recap page
per class with the count of teams dbfread finds, the verify report in both orders, the schedule's
team numbers (ranges expanded) against dbfread; options and values it does not know refused with
exit code 2; a file it cannot write named, exit code 1.

usage: cli_recap_verify.py QUINDLE_CLI WORKDIR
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
subprocess.run([cli, "demo", home, "--entries", "60", "--days", "2", "--seed", "7"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
entries = [e for e in dbfread.DBF(show, char_decode_errors="strict")]
failures = []


def run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


def pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


# Level 1 run 1 of day 1: the teams with a team number in either division.
recap = os.path.join(work, "recap.pdf")
odd_name = "O'Neil $(touch x) `y` & {z}"
result = run("print", "recap", "--home", home, "--show", number, "--day", "1", "--classes", "L1R1",
             "--contact", odd_name, "--pdf", recap)
if result.returncode != 0:
    failures.append(f"recap: exit {result.returncode}: {result.stderr.strip()}")
else:
    text = pdf_text(recap)
    want = sum(1 for e in entries if (e["D1L1AR1"] or e["D1L1BR1"]) and e["ARM"].strip())
    got = re.search(r"Total # of teams entered\s+(\d+)", text)
    if not got or int(got.group(1)) != want:
        failures.append(f"recap count: {got.group(1) if got else None}, want {want}")
    if odd_name not in text:
        failures.append("recap: the contact's name did not print as typed")
    if os.path.exists(os.path.join(work, "x")) or os.path.exists("x"):
        failures.append("recap: a name reached a shell")

result = run("print", "recap", "--home", home, "--show", number, "--day", "2", "--pdf", recap)
classes = len([f for f in ("d2_l1_runs", "d2_l2_runs", "d2_l3_runs", "d2_lp_runs", "d2_lv_runs", "d2_j1_runs",
                            "d2_j2_runs", "d2_j3_runs", "d2_jp_runs")
               for rec in dbfread.DBF(os.path.join(home, "userdata", "shwdates2.dbf"))
               if int(rec["SHOW_NUM"]) == int(number) for _ in range(int(rec[f.upper()] or 0))])
if result.returncode != 0 or pages(recap) != classes:
    failures.append(f"recap day 2: exit {result.returncode}, {pages(recap) if result.returncode == 0 else 0} pages, "
                    f"want {classes}")

blank = os.path.join(work, "blank.pdf")
result = run("print", "recap", "--home", home, "--blank", "--club", "yes", "--pdf", blank)
if result.returncode != 0 or pages(blank) != 1:
    failures.append(f"blank recap: exit {result.returncode}: {result.stderr.strip()}")

for order, title in (("owner", "Owner's Last Name"), ("input", "Input Record #")):
    verify = os.path.join(work, f"verify-{order}.pdf")
    result = run("print", "verify", "--home", home, "--show", number, "--order", order, "--pdf", verify)
    if result.returncode != 0:
        failures.append(f"verify {order}: exit {result.returncode}: {result.stderr.strip()}")
    elif title not in pdf_text(verify):
        failures.append(f"verify {order}: no title by {title}")

# The schedule's numbers, ranges expanded, are the team numbers of each class run.
txt = os.path.join(work, "schedule.txt")
result = run("list", "judging-schedule", "--home", home, "--show", number, "--txt", txt)
if result.returncode != 0:
    failures.append(f"schedule: exit {result.returncode}: {result.stderr.strip()}")
else:
    with open(txt, encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f]
    day = None
    descriptions = {"Level 1": "L1", "Level 2": "L2", "Level 3": "L3", "Level Puppy": "LP", "Level Veteran": "LV",
                    "JR Novice": "J1", "JR Intermediate": "J2", "JR Senior": "J3", "Pre-JR": "JP"}
    checked = 0
    for i, line in enumerate(lines):
        if line.startswith("Day # "):
            day = line[6]
        m = re.match(r"(.+) - Run - (\d)\s*\t(\d+) Entries", line)
        if not m:
            continue
        code, run_no = descriptions[m.group(1)], m.group(2)
        fields = [f"D{day}{code}{div}R{run_no}" for div in (("A", "B") if code[1] in "123" and code[0] == "L" else ("",))]
        want = sorted(int(e["ARM"]) for e in entries for f in fields if e[f])
        got = []
        for part in lines[i + 1][5:].split(", "):
            low, _, high = part.partition("-")
            got += range(int(low), int(high or low) + 1)
        if sorted(got) != want or int(m.group(3)) != len(want):
            failures.append(f"schedule day {day} {code}R{run_no}: {lines[i + 1]!r} ({m.group(3)}), want {want}")
        checked += 1
    if checked == 0:
        failures.append("schedule: no class run listed")

# Calls it does not understand.
for args in (["print", "recap", "--home", home, "--show", number, "--colour", "red", "--pdf", recap],
             ["print", "recap", "--home", home, "--show", number, "--judges-class", "maybe", "--pdf", recap],
             ["print", "recap", "--home", home, "--blank", "--day", "1", "--pdf", recap],
             ["print", "recap", "--home", home, "--show", number, "--day", "5", "--pdf", recap],
             ["print", "verify", "--home", home, "--show", number, "--order", "breed", "--pdf", recap],
             ["print", "verify", "--home", home, "--show", number, "--day", "1", "--pdf", recap],
             ["list", "judging-schedule", "--home", home, "--show", number, "--day-in-title", "x", "--txt", txt],
             ["list", "judging-schedule", "--home", home, "--show", number, "--rtf", txt, "--txt", txt]):
    result = run(*args)
    if result.returncode != 2:
        failures.append(f"{' '.join(args[:2])} {args[-4:]}: exit {result.returncode}, want 2")

# A class the day does not offer, and files that cannot be written.
result = run("print", "recap", "--home", home, "--show", number, "--classes", "L9R9", "--pdf", recap)
if result.returncode != 1:
    failures.append(f"recap of an unknown class: exit {result.returncode}, want 1")
nowhere = os.path.join(work, "no", "such", "folder", "out.pdf")
for args in (["print", "recap", "--home", home, "--show", number, "--pdf", nowhere],
             ["print", "verify", "--home", home, "--show", number, "--pdf", nowhere],
             ["list", "judging-schedule", "--home", home, "--show", number, "--rtf", nowhere]):
    result = run(*args)
    if result.returncode != 1 or nowhere not in result.stderr:
        failures.append(f"{' '.join(args[:2])} to an unwritable file: exit {result.returncode}, {result.stderr.strip()!r}")

for f in failures:
    print("FAIL", f)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
