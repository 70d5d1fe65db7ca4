"""quindle-cli print ribbon-labels on a sample show whose Level 1 Run 1 of day 1 was loaded and
placed through the companion, with scores written into results.dbf by python-dbf: every
qualifier has a label (two for a placed dog with --labels two, side by side), in the order of
the placings index (division B first, best first), from the start label asked for; nobody
else has one. Options it does not know are refused with exit code 2, a class never loaded
with exit code 1.

usage: cli_ribbons.py QUINDLE_CLI WORKDIR
"""
import glob
import html.parser
import os
import shutil
import subprocess
import sys

import dbf
import dbfread

cli, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
home = os.path.join(work, "home")
subprocess.run([cli, "demo", home, "--entries", "120", "--days", "2", "--seed", "11"], check=True,
               capture_output=True)
show = glob.glob(os.path.join(home, "shows", "Show-*.dbf"))[0]
number = str(int(os.path.basename(show)[5:10]))
failures = []


def score_command(*extra):
    result = subprocess.run([cli, "score", "--home", home, "--show", number, "--day", "1", "--class", "L1R1", *extra],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"score {extra}: exit {result.returncode}: {result.stderr}")


score_command()
results_file = [f for f in glob.glob(os.path.join(home, "catdata", "*", "*"))
                if os.path.basename(f).lower() == "results.dbf"][0]


def in_class(row):
    return row["DAY"] == "1" and row["DB_KEY"].strip() == "L1R1"


# Scores as the score window would store them: the letters, non-qualifiers and qualifiers of
# both divisions, equal scores told apart by their run times.
typed = ["195", "ABS", "182", "150", "EXC", "201", "DQ", "170", "169.5", "188", "195", "176"]
table = dbf.Table(results_file, codepage="cp1252")
table.open(dbf.READ_WRITE)
i = 0
for record in table:
    if dbf.is_deleted(record) or record.day != "1" or record.db_key.strip() != "L1R1":
        continue
    value = typed[i % len(typed)]
    with record:
        record.score = value
        if value[0].isdigit():
            number_value = float(value)
            record.nq = "Q" if number_value >= 170 else "NQ"
            record.srt_score = number_value
            # Every run time differs, so nothing is left for the index to order by chance.
            record.srt_time = 2000 - (60 + i)
            record.srt_tie = 0
        else:
            record.nq = ""
            record.srt_score = 0
            record.srt_time = 2000
            record.srt_tie = 0
    i += 1
table.close()
if i < 12:
    sys.exit(f"the sample class has only {i} rows")
score_command("--calculate")

rows = [r for r in dbfread.DBF(results_file, char_decode_errors="strict") if in_class(r)]
qualifiers = [r for r in rows if r["NQ"].strip() == "Q"]
qualifiers.sort(key=lambda r: (r["DIVISION"], r["SRT_SCORE"], r["SRT_TIME"], r["SRT_TIE"]), reverse=True)
regs = [r["REG"].strip()[:10] for r in rows]
if len(set(regs)) != len(regs):
    sys.exit("the sample class has a registration number twice")
placed = {r["REG"].strip()[:10] for r in qualifiers if r["PLACE"].strip()}
if not placed or len(placed) == len(qualifiers):
    sys.exit("the sample class needs placed and unplaced qualifiers")


class Words(html.parser.HTMLParser):
    """The words of pdftotext -bbox with the page each is on."""

    def __init__(self):
        super().__init__()
        self.page = -1
        self.words = []
        self.box = None

    def handle_starttag(self, tag, attrs):
        if tag == "page":
            self.page += 1
        elif tag == "word":
            a = dict(attrs)
            self.box = (self.page, float(a["xmin"]), float(a["ymin"]))

    def handle_data(self, data):
        if self.box is not None:
            self.words.append((data, *self.box))
            self.box = None


def labels(pdf):
    """The registration numbers on the labels in slot order, each with its slot number."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    parser = Words()
    parser.feed(out)
    mm = 72 / 25.4
    found = []
    for text, page, x, y in parser.words:
        if text in regs:
            column = int((x / mm - 4.8) // 69.8)
            row = int((y / mm - 12.7) // 25.4)
            found.append((page * 30 + row * 3 + column + 1, text))
    return sorted(found), parser.words


def run(*args):
    return subprocess.run([cli, "print", "ribbon-labels", "--home", home, "--show", number, *args],
                          capture_output=True, text=True)


for count, start in (("one", "1"), ("two", "5")):
    pdf = os.path.join(work, f"ribbons-{count}.pdf")
    result = run("--day", "1", "--class", "l1r1", "--labels", count, "--start", start, "--pdf", pdf)
    if result.returncode != 0:
        failures.append(f"--labels {count}: exit {result.returncode}: {result.stderr.strip()}")
        continue
    want = []
    for r in qualifiers:
        reg = r["REG"].strip()[:10]
        want += [reg, reg] if count == "two" and reg in placed else [reg]
    got, words = labels(pdf)
    if [reg for _, reg in got] != want:
        failures.append(f"--labels {count}: labels {[reg for _, reg in got]}, want {want}")
    slots = [slot for slot, _ in got]
    if slots != list(range(int(start), int(start) + len(want))):
        failures.append(f"--labels {count}: slots {slots}")
    texts = [w[0] for w in words]
    if texts.count("Judge:") != len(want):
        failures.append(f"--labels {count}: {texts.count('Judge:')} labels, want {len(want)}")
    for r in qualifiers:
        if r["CALLNAME"].split()[0] not in texts:
            failures.append(f"--labels {count}: call name {r['CALLNAME'].strip()} missing")

refusals = (["--day", "1", "--class", "L1R1", "--labels", "three"],
            ["--day", "1", "--class", "L1R1", "--start", "31"],
            ["--day", "1", "--class", "L9R1"],
            ["--day", "3", "--class", "L1R1"],
            ["--day", "1", "--class", "L1R1", "--colour", "red"])
for args in refusals:
    result = run(*args, "--pdf", os.path.join(work, "x.pdf"))
    if result.returncode != 2:
        failures.append(f"{args}: exit {result.returncode}, want 2")
result = run("--day", "2", "--class", "L1R1", "--pdf", os.path.join(work, "x.pdf"))
if result.returncode != 1 or "You must Select A Class and Load the Entries!" not in result.stderr:
    failures.append(f"a class never loaded: exit {result.returncode}: {result.stderr.strip()}")

if failures:
    sys.exit("\n".join(failures))
