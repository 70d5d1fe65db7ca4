"""quindle-cli --help: every command the companion knows is named, each command and each option
on a line of its own no wider than 100 characters; an unknown command names the text to read.

usage: cli_help.py QUINDLE_CLI
"""
import re
import subprocess
import sys

cli = sys.argv[1]
failures = []
result = subprocess.run([cli, "--help"], capture_output=True, text=True)
if result.returncode != 0 or result.stderr:
    failures.append(f"--help: exit {result.returncode}, {result.stderr!r}")
lines = result.stdout.splitlines()
for line in lines:
    if len(line) > 100:
        failures.append(f"a line of {len(line)} characters: {line!r}")
    if line.startswith("  ") and not re.match(r"^  (  )?\S", line):
        failures.append(f"a line that continues another: {line!r}")
named = {line.split()[0] for line in lines if re.match(r"^  [a-z]", line)}
for command in ["dump", "check", "demo", "print", "list", "assign-team-numbers", "score", "scores", "checkin",
                "results", "mailing-list", "confirmations", "transfer", "import-v1", "import-entries"]:
    if command not in named:
        failures.append(f"{command} is not named")
for option in ["--home", "--show", "--pdf", "--rtf", "--txt", "--out", "--yes", "--dry-run", "--update-known", "--mapping", "--version"]:
    if not any(option in line for line in lines):
        failures.append(f"{option} is not named")
unknown = subprocess.run([cli, "fetch"], capture_output=True, text=True)
if unknown.returncode != 2 or "unknown command" not in unknown.stderr:
    failures.append(f"unknown command: exit {unknown.returncode}, {unknown.stderr[:200]!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(lines)} lines of help, every command named")
