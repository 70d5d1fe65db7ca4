"""cpack builds the Debian package: its files are exactly the layout below /usr, its control
fields name the package, version and section, its dependencies come from the Qt 6 libraries the
programs link, and the programs run from the unpacked package.

usage: debian_package.py CPACK BUILD_DIR WORKDIR VERSION HELP_SOURCE BINDIR DATADIR MANDIR HELPDIR
"""
import glob
import os
import shutil
import subprocess
import sys

from layout import Layout

PREFIX = "usr"
QT_LIBRARIES = ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6")

cpack, build, work = sys.argv[1:4]
layout = Layout(sys.argv[4:])
shutil.rmtree(work, ignore_errors=True)
run = subprocess.run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work],
                     capture_output=True, text=True)
debs = glob.glob(os.path.join(work, "*.deb"))
if run.returncode != 0 or len(debs) != 1:
    print(f"cpack: exit {run.returncode}, packages {debs}\n{run.stdout}{run.stderr}")
    sys.exit(1)
deb = debs[0]
arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True, check=True).stdout.strip()

failures = []
if os.path.basename(deb) != f"quindle_{layout.version}_{arch}.deb":
    failures.append(f"package file {os.path.basename(deb)}")


def field(name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True, check=True).stdout.strip()


for name, want in (("Package", "quindle"), ("Version", layout.version), ("Section", "misc"), ("Architecture", arch)):
    if field(name) != want:
        failures.append(f"{name}: {field(name)!r}, want {want!r}")
if "<" not in field("Maintainer"):
    failures.append(f"Maintainer: {field('Maintainer')!r}")
depends = [d.split()[0] for d in field("Depends").split(", ") if d]
for library in QT_LIBRARIES + ("libc6",):
    if library not in depends:
        failures.append(f"Depends lacks {library}: {field('Depends')!r}")
if "fonts-liberation2" not in field("Recommends"):
    failures.append(f"Recommends: {field('Recommends')!r}")

listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout.splitlines()
# "-rwxr-xr-x root/root 123 2026-12-13 16:00 ./usr/bin/quindle"; folders end in "/".
entries = [line.split(None, 5)[5] for line in listing]
files = sorted(e.split(" -> ")[0][2:] for e in entries if not e.endswith("/"))
want = sorted(f"{PREFIX}/{path}" for path in layout.files())
if files != want:
    failures.append(f"not packaged: {sorted(set(want) - set(files))}; "
                    f"packaged but not expected: {sorted(set(files) - set(want))}")
else:
    root = os.path.join(work, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    failures += layout.content_failures(os.path.join(root, PREFIX))
    failures += layout.run_failures(os.path.join(root, PREFIX))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{deb}: {len(files)} files, Depends: {field('Depends')}")
