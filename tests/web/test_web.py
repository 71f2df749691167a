"""The browser page in headless Chromium (test_page.js), in a network namespace of its own.

The page is put together by scripts/web.sh from the built programs into a scratch folder, and
test_page.js serves it on 127.0.0.1 and drives Debian's chromium over it (npm puppeteer-core).
Both run inside a new network namespace (unshare --net, and --map-root-user for a user other
than root) that has only the loopback interface, so that nothing the page or the browser does
can reach another host.

    python3 tests/web/test_web.py [--pictures DIR]

--pictures also writes the README's pictures into DIR (scripts/pictures.sh).  Exit status 77
(skipped, with the reason) when chromium, the npm packages or network namespaces are missing;
a failure keeps the page's screenshot in the scratch folder and names it."""

import fcntl
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("QR_SOURCE_DIR") or os.path.normpath(os.path.join(HERE, "..", ".."))
BUILD = os.environ.get("QR_BUILD_DIR") or os.path.join(SOURCE, "build")
CHROMIUM = os.environ.get("QR_CHROMIUM", "/usr/bin/chromium")
INSIDE = "--inside-namespace"
# The whole browser session takes about 10 s; this bounds a hung one.
LIMIT_SECONDS = 120


def skip(reason):
    print("skipped: " + reason)
    return SKIPPED


def loopback_up():
    """Brings the new namespace's loopback interface up (SIOCSIFFLAGS: IFF_UP | IFF_LOOPBACK
    | IFF_RUNNING), as `ip link set lo up` does, without needing iproute2."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        fcntl.ioctl(s, 0x8914, struct.pack("16sH", b"lo", 0x1 | 0x8 | 0x40))


def interfaces():
    return sorted(name for _, name in socket.if_nameindex())


def run_inside(scratch, pictures):
    loopback_up()
    if interfaces() != ["lo"]:
        print("the namespace has more than the loopback interface: %s" % interfaces())
        return 1
    command = ["node", os.path.join(HERE, "test_page.js"), os.path.join(scratch, "web"),
               scratch]
    if pictures:
        command += ["--pictures", pictures]
    try:
        return subprocess.run(command, cwd=HERE, timeout=LIMIT_SECONDS).returncode
    except subprocess.TimeoutExpired:
        print("the browser session did not end within %d s" % LIMIT_SECONDS)
        return 1


def main(args):
    if args and args[0] == INSIDE:
        return run_inside(args[1], args[2] if len(args) > 2 else None)
    pictures = None
    if args[:1] == ["--pictures"] and len(args) == 2:
        pictures = os.path.abspath(args[1])
    elif args:
        print(__doc__)
        return 2
    if not os.access(CHROMIUM, os.X_OK):
        return skip("no Chromium at %s (scripts/setup.sh installs Debian's chromium)" % CHROMIUM)
    for folder, package in ((os.path.join(HERE, "node_modules"), "puppeteer-core"),
                            (os.path.join(SOURCE, "web", "node_modules"), "js-dos")):
        if not os.path.isdir(os.path.join(folder, package)):
            return skip("the npm package %s is not in %s (scripts/setup.sh installs it)"
                        % (package, folder))
    # root makes the namespace as it is; anyone else in a user namespace of their own, as root
    # there.
    unshare = ["unshare", "--net"] + (["--map-root-user"] if os.getuid() != 0 else [])
    if not shutil.which("unshare") or subprocess.run(
            unshare + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        return skip("no network namespace for the browser (%s)" % " ".join(unshare))
    scratch = tempfile.mkdtemp(prefix="quillrun-web-")
    status = 1
    try:
        subprocess.run([os.path.join(SOURCE, "scripts", "web.sh"), "--no-build", "--no-serve",
                        "--build-dir", BUILD, "--dist", scratch], check=True)
        status = subprocess.run(unshare + [sys.executable, os.path.abspath(__file__), INSIDE,
                                           scratch] + ([pictures] if pictures else [])).returncode
    finally:
        if status == 0:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print("scratch folder kept: " + scratch)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
