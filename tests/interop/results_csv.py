"""Scores typed in from a CSV file by quindle-cli, placed, and the show's results exported as CSV:
the export is read by Python's csv module and every field of every row compared with
results.dbf, the entries, owners, judges and show dates read by dbfread.

usage: results_csv.py QUINDLE_CLI WORKDIR
"""
import csv
import datetime
import glob
import os
import re
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "120", "--days", "2"], check=True, capture_output=True)
show_file = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = int(os.path.basename(show_file)[5:10])
catalogue = os.path.join(home, "catdata", f"cat{number:05d}")
failures = []


def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def read(path):
    return dbfread.DBF(path, char_decode_errors="strict")


def text(value):
    return "" if value is None else str(value).strip()


FIELD = re.compile(r"^D(\d)(L[123]|LP|LV|J[123]|JP)([AB]?)R(\d)$")

# The entries of each class run on day 1 (team numbers of live entries).
entries = list(read(show_file))
classes = {}
for e in entries:
    for name, ticked in e.items():
        m = FIELD.match(name)
        if ticked and m and m.group(1) == "1" and text(e["ARM"]):
            classes.setdefault(f"{m.group(2)}R{m.group(4)}", []).append(text(e["ARM"]))
key, teams = max(classes.items(), key=lambda item: len(item[1]))
teams = sorted(set(teams), key=lambda t: (len(t), t))
if len(teams) < 8:
    sys.exit(f"the sample's biggest class {key} has only {len(teams)} teams")

# Names a spreadsheet must get whole: a comma, quotes and letters beyond ASCII, in an owner
# and in a registered name of a dog of the class.
first = next(e for e in entries if text(e["ARM"]) == teams[0])
owners = dbf.Table(os.path.join(home, "userdata", "Owners2.dbf"))
owners.open(dbf.READ_WRITE)
for o in owners:
    if o.owner_id.strip() == first["OWNER_ID"].strip():
        dbf.write(o, first='Zoë "Zee"', last="Müller, Jr.")
owners.close()
show = dbf.Table(show_file)
show.open(dbf.READ_WRITE)
for e in show:
    if e.arm.strip() == teams[0]:
        dbf.write(e, dog='Ch. "Zoë\'s" Star, CD')
show.close()

# Scores as a scorekeeper's sheet gives them, one line refused (above 230), one team number
# the class does not have.
typed = [
    (teams[0], "195", "1.05.3", "++"),
    (teams[1], "195", "1.10.0", ""),
    (teams[2], "a", "", ""),
    (teams[3], "231", "2.00.0", ""),
    (teams[4], "169.5", "58.25", ""),
    (teams[5], "e", "", ""),
    (teams[6], "dq", "", ""),
    (teams[7], "200", "", "+"),
    ("99999", "180", "", ""),
]
scores = os.path.join(work, "scores.csv")
with open(scores, "w", newline="", encoding="utf-8") as f:
    w = csv.writer(f)
    w.writerow(["Team #", "Score", "Run Time", "Tie"])
    w.writerows(typed)
result = subprocess.run([cli, "scores", "import", "--home", home, "--show", str(number), "--day", "1", "--class", key,
                         scores], capture_output=True, text=True)
expect("import exit code", result.returncode, 1)
expect("import summary", result.stdout, f"Day 1 {key}: 9 lines read, 7 rows written, 2 lines refused\n")
refused = result.stderr.splitlines()
expect("refused lines", [line.split(":")[1].strip() for line in refused],
       [f"line 5, team # {teams[3]}", "line 10, team # 99999"])
if len(refused) == 2:
    expect("too high", refused[0].endswith("Input error - Score must be 230 or less - Try again"), True)
    expect("not in the class", "Team # 99999 is not entered in" in refused[1], True)

bad = subprocess.run([cli, "scores", "import", "--home", home, "--show", str(number), "--day", "1", "--class", key,
                      show_file], capture_output=True, text=True)
expect("a table given as scores", (bad.returncode, bad.stdout), (1, ""))

result = subprocess.run([cli, "score", "--home", home, "--show", str(number), "--day", "1", "--class", key,
                         "--calculate"], capture_output=True, text=True)
expect("calculate exit code", (result.returncode, result.stderr), (0, ""))
# Another class of day 2 loaded and not scored: rows with nothing typed yet.
result = subprocess.run([cli, "score", "--home", home, "--show", str(number), "--day", "2", "--class", "L1R1"],
                        capture_output=True, text=True)
expect("load of day 2", result.returncode, 0)

out = os.path.join(work, "results.csv")
summary_out = os.path.join(work, "results-summary.csv")
result = subprocess.run([cli, "results", "--home", home, "--show", str(number), "--csv", out, "--summary", summary_out],
                        capture_output=True, text=True)
expect("export exit code", result.returncode, 0)

# What the export must say, from the tables.
results = [r for r in read(os.path.join(catalogue, "results.dbf"))]
results.sort(key=lambda r: (text(r["DAY"]).ljust(1) + text(r["DB_KEY"]).ljust(5) + text(r["ARMBAND"]).ljust(5)
                            + text(r["REG"]).ljust(12)))
entries = list(read(show_file))
deleted_entries = list(read(show_file).deleted)
names = {}
for e in deleted_entries + entries:  # live entries win
    names[(text(e["ARM"]), text(e["REG"]))] = text(e["DOG"])
owner_names = {text(o["OWNER_ID"]): f"{text(o['FIRST'])} {text(o['LAST'])}"
               for o in read(os.path.join(home, "userdata", "Owners2.dbf"))}
judge_names = {text(j["JUDGENUM"]): f"{text(j['FIRST'])} {text(j['LAST'])}"
               for j in read(os.path.join(home, "userdata", "judges2.dbf"))}
assignments = {}
for a in read(os.path.join(catalogue, "shwjudge.dbf")):
    if text(a["JUDGENUM"]):
        assignments.setdefault(text(a["DAY"]) + text(a["DB_KEY"]), text(a["JUDGENUM"]))
dates = next(d for d in read(os.path.join(home, "userdata", "shwdates2.dbf")) if d["SHOW_NUM"] == number)
WORDS = {"L1": "Level 1", "L2": "Level 2", "L3": "Level 3", "LP": "Level Puppy", "LV": "Level Veteran",
         "J1": "JR Novice", "J2": "JR Intermediate", "J3": "JR Senior", "JP": "Pre-JR"}


def seconds(runtime):
    if not runtime:
        return ""
    parts = runtime.split(".")
    value = int(parts[0] or 0) + float("0." + (parts[1] or "0")) if len(parts) == 2 else \
        int(parts[0] or 0) * 60 + int(parts[1] or 0) + float("0." + (parts[2] or "0"))
    return f"{value:.6f}".rstrip("0").rstrip(".")


def judge(day, key):
    number = assignments.get(day + key)
    if number is None:
        return f"Unknown Judge {day}{key}"
    return judge_names.get(number, f"Unknown Judge {number}")


def date_of(day):
    d = dates[f"D{day}_DATE"]
    return d.strftime("%m/%d/%Y") if isinstance(d, datetime.date) else ""


# One class run is scored: no Q of this show completes a title.
header = ["Show", "Day", "Date", "Class", "Division", "Team #", "Registration #", "Call Name", "Registered Name",
          "Breed", "Owner", "Score", "Q/NQ", "Time (seconds)", "Place", "Judge", "Title Completed"]
want = [header]
for r in results:
    day, key_of, team, reg = text(r["DAY"]), text(r["DB_KEY"]), text(r["ARMBAND"]), text(r["REG"])
    owner = text(r["OWNERID"])
    want.append([str(number), day, date_of(day), f"{WORDS[key_of[:2]]} - Run - {key_of[3:]}", text(r["DIVISION"]),
                 team, reg, text(r["CALLNAME"]), names.get((team, reg), ""), text(r["BREED"]),
                 owner_names.get(owner, f"Owner ID = {owner}"), text(r["SCORE"]), text(r["NQ"]),
                 seconds(text(r["RUNTIME"])), text(r["PLACE"]), judge(day, key_of), ""])

with open(out, "rb") as f:
    raw = f.read()
expect("byte-order mark", raw.startswith(b"\xef\xbb\xbf"), False)
expect("line ends", raw.count(b"\r\n"), raw.count(b"\n"))
with open(out, newline="", encoding="utf-8") as f:
    got = list(csv.reader(f))
expect("rows", len(got), len(want))
for i, (g, w) in enumerate(zip(got, want)):
    for column, (gv, wv) in enumerate(zip(g, w)):
        expect(f"row {i} {header[column]}", gv, wv)
    expect(f"row {i} fields", len(g), len(w))

# The values the import typed, as the save rules left them in results.dbf.
ours = {text(r["ARMBAND"]): r for r in results if text(r["DAY"]) == "1" and text(r["DB_KEY"]) == key}
expect("first team", (text(ours[teams[0]]["SCORE"]), text(ours[teams[0]]["NQ"]), ours[teams[0]]["SRT_TIE"]),
       ("195", "Q", 2))
expect("refused line wrote nothing", (text(ours[teams[3]]["SCORE"]), text(ours[teams[3]]["RUNTIME"])), ("", ""))
expect("absent, excused, disqualified", [text(ours[t]["SCORE"]) for t in (teams[2], teams[5], teams[6])],
       ["ABS", "EXC", "DQ"])
expect("no row for the unknown team", "99999" in ours, False)
# Placed by score, then the shorter time, then the run-off marks, within each division.
for division in {text(r["DIVISION"]) for r in ours.values()}:
    qualifiers = sorted((r for r in ours.values() if text(r["DIVISION"]) == division and text(r["NQ"]) == "Q"),
                        key=lambda r: (-r["SRT_SCORE"], -r["SRT_TIME"], -r["SRT_TIE"]))
    expect(f"places of division {division!r}", [text(r["PLACE"]) for r in qualifiers],
           [str(i + 1) if i < 5 else "" for i in range(len(qualifiers))])
description = f"{WORDS[key[:2]]} - Run - {key[3:]}"
row_of_first = next(g for g in got[1:] if g[5] == teams[0] and g[1] == "1" and g[3] == description)
expect("owner through the export", row_of_first[10], 'Zoë "Zee" Müller, Jr.')
expect("registered name through the export", row_of_first[8], 'Ch. "Zoë\'s" Star, CD')

# The summary: one row per class run of each day, counted from results.dbf.
counts = {}
for r in results:
    c = counts.setdefault((text(r["DAY"]), text(r["DB_KEY"])), [0, 0, 0, 0, 0, 0])
    score, nq = text(r["SCORE"]), text(r["NQ"])
    c[0] += 1
    index = {"ABS": 1, "EXC": 2, "DQ": 3}.get(score) or {"NQ": 4, "Q": 5}.get(nq)
    if index:
        c[index] += 1
want_summary = [["Day", "Date", "Class", "Entered", "Absent", "Excused", "Disqualified", "Not Qualified", "Qualified"]]
for (day, key_of), c in sorted(counts.items(), key=lambda item: (item[0][0], item[0][1].ljust(5))):
    want_summary.append([day, date_of(day), f"{WORDS[key_of[:2]]} - Run - {key_of[3:]}"] + [str(n) for n in c])
with open(summary_out, newline="", encoding="utf-8") as f:
    expect("summary", list(csv.reader(f)), want_summary)
expect("summary of the imported class", next(s for s in want_summary if s[0] == "1" and s[2] == description)[4:],
       ["1", "1", "1", "1", "3"])

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(got) - 1} result rows and {len(want_summary) - 1} summary rows agree with the tables")
