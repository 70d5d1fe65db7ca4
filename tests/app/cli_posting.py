"""quindle-cli print posting on a sample folder: Level 1 run 1 of day 1 is loaded with
`score`, given scores by python3-dbf as another program would write them, placed with
`score --calculate`, and its posting read back by pdftotext: every team of the class once, with
the score and place results.dbf holds (read by dbfread), under the class with its run and the
club name. A day never scored prints with blank scores; an option it does not know exits 2.

usage: cli_posting.py QUINDLE_CLI WORKDIR
"""
import configparser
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
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "120", "--days", "2", "--seed", "3"], check=True, capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
entries = list(dbfread.DBF(show, char_decode_errors="strict"))
settings = configparser.ConfigParser()
settings.read(os.path.join(home, "gendefs.ini"))
club = settings["ClubInfo"]["ClubName"].strip()
failures = []


def cli_run(*args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def posting(pdf, *args):
    return cli_run("print", "posting", "--home", home, "--show", number, *args, "--pdf", pdf)


def pdf_pages(pdf):
    """Each page's words as (x in mm from the paper's left edge, y in points, text)."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = []
    for page in html.split("<page ")[1:]:
        pages.append([(float(x) * 25.4 / 72, round(float(y)), text)
                      for x, y, text in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', page)])
    return pages


def page_text(page):
    return " ".join(text for _, _, text in page)


# The sheet's columns from the paper's edge (a 6.35 mm margin, then the rules of the columns).
TEAM, SCORE, PLACE = (6.35 + 7.9, 6.35 + 21.7), (6.35 + 165.4, 6.35 + 182.0), (6.35 + 182.0, 6.35 + 195.0)


subprocess.run([cli, "score", "--home", home, "--show", number, "--day", "1", "--class", "L1R1"], check=True,
               capture_output=True)
results = glob.glob(os.path.join(home, "catdata", "cat*", "results.dbf"))[0]
table = dbf.Table(results)
table.open(dbf.READ_WRITE)
typed = ["195", "ABS", "150", "201", "EXC", "DQ", "188", "170", "205", "199.5"]
for i, row in enumerate(table):
    with row:
        row.score = typed[i % len(typed)]
        if row.score.strip()[0].isdigit():
            row.srt_score = float(row.score)
            row.srt_time = 2000
            row.nq = "Q" if float(row.score) >= 170 else "NQ"
table.close()
subprocess.run([cli, "score", "--home", home, "--show", number, "--day", "1", "--class", "L1R1", "--calculate"],
               check=True, capture_output=True)
stored = {r["ARMBAND"].strip(): (r["SCORE"].strip(), r["PLACE"].strip())
          for r in dbfread.DBF(results) if r["DAY"] == "1" and r["DB_KEY"].strip() == "L1R1"}
teams = sorted({e["ARM"].strip() for e in entries if (e["D1L1AR1"] or e["D1L1BR1"]) and e["ARM"].strip()})
if sorted(stored) != teams or not any(place for _, place in stored.values()):
    failures.append(f"setup: results {sorted(stored)} for teams {teams}")

pdf = os.path.join(work, "l1r1.pdf")
result = posting(pdf, "--day", "1", "--classes", "L1R1")
if result.returncode != 0:
    failures.append(f"L1R1: exit {result.returncode}: {result.stderr.strip()}")
else:
    pages = pdf_pages(pdf)
    for want in ("Class: Level 1 - Run - 1", "Name Of Club: " + club, "Place"):
        if not all(want in page_text(page) for page in pages):
            failures.append(f"L1R1: a page without \"{want}\"")
    if any("NQ" in page_text(page).split() for page in pages):
        failures.append("L1R1: NQ printed")
    printed = {}
    for page in pages:
        for x, y, team in page:
            if TEAM[0] <= x < TEAM[1] and team in teams:
                # A breed too long for its column is cut on paper but whole in the PDF's text:
                # only a score or a place counts in those columns.
                score = [t for wx, wy, t in page if wy == y and SCORE[0] <= wx < SCORE[1] and t in typed]
                place = [t for wx, wy, t in page if wy == y and PLACE[0] <= wx < PLACE[1]]
                printed.setdefault(team, []).append(("".join(score), "".join(place)))
    for team in teams:
        if printed.get(team) != [stored[team]]:
            failures.append(f"L1R1 team {team}: printed {printed.get(team)}, stored {stored[team]}")

# Day 2 was never scored: every class prints, on its own pages, with no score.
pdf = os.path.join(work, "day2.pdf")
result = posting(pdf, "--day", "2", "--breeds", "short")
if result.returncode != 0:
    failures.append(f"day 2: exit {result.returncode}: {result.stderr.strip()}")
else:
    text = " ".join(page_text(page) for page in pdf_pages(pdf))
    if text.count("Class:") < 2 or {"ABS", "EXC", "DQ", "199.5"} & set(text.split()):
        failures.append("day 2: not every class printed blank")

for args in (["--text", os.path.join(work, "x.txt")], ["--start", "2"], ["--breeds", "medium"]):
    result = posting(os.path.join(work, "bad.pdf"), *args)
    if result.returncode != 2:
        failures.append(f"{args}: exit {result.returncode}, want 2")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
