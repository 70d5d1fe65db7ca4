"""The files an installation of Quindle holds, and the checks of their contents that the
install-tree test and the Debian package test share.

Both tests take the same arguments after their own two: VERSION HELP_SOURCE BINDIR DATADIR
MANDIR HELPDIR (the last four relative to the install prefix, as GNUInstallDirs gives them).
"""
import gzip
import os
import struct
import subprocess

APP_ID = "org.quindle.TrialSecretary"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


class Layout:
    def __init__(self, args):
        self.version, self.help_source, self.bindir, datadir, mandir, self.helpdir = args
        self.help_documents = sorted(os.listdir(self.help_source))
        self.desktop = f"{datadir}/applications/{APP_ID}.desktop"
        self.metainfo = f"{datadir}/metainfo/{APP_ID}.metainfo.xml"
        self.svg = f"{datadir}/icons/hicolor/scalable/apps/{APP_ID}.svg"
        self.pngs = {n: f"{datadir}/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}
        self.manpages = {name: f"{mandir}/man1/{name}.1.gz" for name in ("quindle", "quindle-cli")}
        self.programs = [f"{self.bindir}/quindle", f"{self.bindir}/quindle-cli"]

    def files(self):
        """Every file installed, relative to the prefix; nothing else belongs there."""
        return sorted(self.programs + [self.desktop, self.metainfo, self.svg]
                      + list(self.pngs.values()) + list(self.manpages.values())
                      + [f"{self.helpdir}/{name}" for name in self.help_documents])

    def content_failures(self, root):
        """What is wrong with the contents of the files installed below root."""
        failures = []
        for name in self.help_documents:
            with open(os.path.join(self.help_source, name), "rb") as a, \
                    open(os.path.join(root, self.helpdir, name), "rb") as b:
                if a.read() != b.read():
                    failures.append(f"help document {name} differs from the shipped one")
        for size, png in self.pngs.items():
            with open(os.path.join(root, png), "rb") as f:
                head = f.read(24)
            if head[:8] != b"\x89PNG\r\n\x1a\n":
                failures.append(f"{png}: not a PNG")
            elif struct.unpack(">II", head[16:24]) != (size, size):
                failures.append(f"{png}: {struct.unpack('>II', head[16:24])}, want {size}x{size}")
        for name, page in self.manpages.items():
            with gzip.open(os.path.join(root, page), "rt", encoding="utf-8") as f:
                text = f.read()
            title = name.upper().replace("-", "\\-")
            if not text.startswith(f".TH {title} 1 ") or "@" in text or self.version not in text.splitlines()[0]:
                failures.append(f"{page}: header {text.splitlines()[0]!r}")
        # The desktop entry, the metainfo and the icons name one another by the one id.
        with open(os.path.join(root, self.metainfo), encoding="utf-8") as f:
            metainfo = f.read()
        for want in (f"<id>{APP_ID}</id>", f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>',
                     f'<release version="{self.version}"'):
            if want not in metainfo:
                failures.append(f"{self.metainfo}: no {want}")
        with open(os.path.join(root, self.desktop), encoding="utf-8") as f:
            entry = f.read().splitlines()
        for want in (f"Icon={APP_ID}", f"Exec={os.path.basename(self.programs[0])} %f"):
            if want not in entry:
                failures.append(f"{self.desktop}: no {want}")
        return failures

    def run_failures(self, root):
        """The installed programs carry no RPATH or RUNPATH, run from where they were installed
        and print their version."""
        failures = []
        for program in self.programs:
            dynamic = subprocess.run(["readelf", "--dynamic", os.path.join(root, program)], capture_output=True,
                                     text=True, check=True).stdout
            paths = [line.strip() for line in dynamic.splitlines() if "(RPATH)" in line or "(RUNPATH)" in line]
            if paths:
                failures.append(f"{program}: {paths}")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for program in self.programs:
            run = subprocess.run([os.path.join(root, program), "--version"], capture_output=True, text=True,
                                 env=env, timeout=60)
            if run.returncode != 0 or run.stdout.strip() != self.version:
                failures.append(f"{program} --version: exit {run.returncode}, {run.stdout.strip()!r} "
                                f"{run.stderr.strip()}")
        return failures


def tree_files(root):
    """Every file and symbolic link below root, relative to it."""
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)
