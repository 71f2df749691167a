"""Boots the FreeDOS tests' floppy images (tests/freedos/freedos.py) on QEMU: a PC with a real
BIOS (SeaBIOS), a real keyboard controller and its PS/2 mouse, where the host plays the mouse
and the keys while the booted DOS runs.

    import freedos, qemu
    boot = freedos.Boot("game")               # built as for DOSBox; BOXEXIT ends QEMU too
    ...
    def play(machine):
        machine.wait_for_text("GAME: poll 1?")
        machine.mouse(4, -2, buttons=1)       # one PS/2 packet: 4 right, 2 up, left held
        machine.key("spc")
    qemu.run(boot, play)                      # boots, plays, waits for BOXEXIT
    with boot.checked():
        ...                                   # boot.text(...), boot.read(...) as on DOSBox

QEMU runs with software emulation only (accel=tcg: JEMM386 makes this machine's KVM
triple-fault), no network and no display; the host speaks to it through QMP on a socket in the
boot's scratch folder: input-send-event for the mouse, send-key for keys, pmemsave for the
guest's text screen (B800:0000) and video mode (0040:0049).  BOXEXIT writes port F4h, where
the isa-debug-exit device ends QEMU with EXIT_STATUS.  QEMU is killed on every way out of
run(), and by the kernel when the test process dies.

Without qemu-system-i386 the calling test is skipped, with NO_QEMU in the reason; a script of
such tests ends with qemu.main(), which exits 77 (CTest's "skipped") then.
"""

import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import time
import unittest

import freedos
import harness

NO_QEMU = "needs QEMU"
QEMU = "qemu-system-i386"
# BOXEXIT writes 10h to port F4h: QEMU exits with twice that plus one.
EXIT_STATUS = 0x21
DEFAULT_TIME_LIMIT = 90
MEMORY_MB = 32
TEXT_SCREEN, TEXT_BYTES = 0xB8000, 80 * 25 * 2
VIDEO_MODE = 0x449
# The PS/2 mouse's buttons as QMP names them, by the bit of the driver's button state.
BUTTONS = ("left", "right", "middle")


def qemu_binary():
    """The host path of qemu-system-i386; skips the calling test when it is not installed."""
    path = shutil.which(QEMU)
    if path is None:
        raise unittest.SkipTest("%s: %s is not installed (scripts/setup.sh installs "
                                "qemu-system-x86)" % (NO_QEMU, QEMU))
    return path


def main():
    """Runs the calling script's tests and exits as freedos.main() does; also 77 when they
    were skipped for want of QEMU."""
    harness.main((NO_QEMU, freedos.NO_FREEDOS, harness.NO_FIXTURES),
                 "QEMU, the FreeDOS or the players' files")


def _die_with_parent():
    """In the child before exec: the kernel ends it when the test process dies, even by a
    signal that leaves no time to clean up (CTest's time limit)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Qmp:
    """A QMP connection: command() sends one command and returns its answer, passing over the
    events QEMU sends in between."""

    def __init__(self, path, deadline):
        while True:
            try:
                self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.sock.connect(path)
                break
            except (FileNotFoundError, ConnectionRefusedError):
                self.sock.close()
                if time.time() > deadline:
                    raise
                time.sleep(0.05)
        self.reader = self.sock.makefile("rb")
        self._message()
        self.command("qmp_capabilities")

    def _message(self):
        line = self.reader.readline()
        if not line:
            raise harness.DosBoxError("QEMU closed its QMP socket")
        return json.loads(line)

    def command(self, name, **arguments):
        """The "return" value of QMP command name; DosBoxError on an "error" answer."""
        self.sock.sendall(json.dumps({"execute": name, "arguments": arguments}).encode() + b"\n")
        while True:
            answer = self._message()
            if "return" in answer:
                return answer["return"]
            if "error" in answer:
                raise harness.DosBoxError("QMP %s: %s" % (name, answer["error"]))

    def close(self):
        self.reader.close()
        self.sock.close()


class Machine:
    """The running QEMU, as run() hands it to the play function."""

    def __init__(self, proc, qmp, scratch, deadline):
        self.proc, self.qmp, self.deadline = proc, qmp, deadline
        self.dump = os.path.join(scratch, "memory.bin")
        self.buttons = 0

    def running(self):
        return self.proc.poll() is None

    def memory(self, address, size):
        """size bytes of the guest's memory from physical address."""
        self.qmp.command("pmemsave", val=address, size=size, filename=self.dump)
        with open(self.dump, "rb") as f:
            return f.read()

    def screen(self):
        """What the text screen shows: 25 lines of 80 characters, joined by LF."""
        chars = self.memory(TEXT_SCREEN, TEXT_BYTES)[::2].decode("latin-1")
        return "\n".join(chars[row * 80:row * 80 + 80] for row in range(25))

    def video_mode(self):
        """The BIOS's video mode (3: colour text; 13h: the games' 320x200)."""
        return self.memory(VIDEO_MODE, 1)[0]

    def wait_until(self, what, condition, poll_s=0.02):
        """Waits until condition() is true; DosBoxError naming what (and the screen) when QEMU
        ends first or the time limit comes."""
        while True:
            try:
                if condition():
                    return
            except (OSError, harness.DosBoxError):
                # QMP's socket goes with QEMU.
                if self.running():
                    raise
            if not self.running():
                raise harness.DosBoxError("QEMU ended before %s" % what)
            if time.time() > self.deadline:
                raise harness.DosBoxError("QEMU ran out of time before %s; the screen:\n%s"
                                          % (what, self.screen()))
            time.sleep(poll_s)

    def wait_for_text(self, text):
        self.wait_until(repr(text), lambda: text in self.screen())

    def mouse(self, dx=0, dy=0, buttons=None):
        """One mouse event: motion (dx right, dy down, as the driver counts mickeys) and the
        buttons (bit 0 left, 1 right, 2 middle; None: as they are), which QEMU sends as one
        PS/2 packet when the motion fits into one."""
        events = [{"type": "rel", "data": {"axis": axis, "value": value}}
                  for axis, value in (("x", dx), ("y", dy)) if value]
        if buttons is not None:
            for bit, name in enumerate(BUTTONS):
                if (buttons ^ self.buttons) & (1 << bit):
                    events.append({"type": "btn", "data": {"button": name,
                                                           "down": bool(buttons & (1 << bit))}})
            self.buttons = buttons
        if events:
            self.qmp.command("input-send-event", events=events)

    def key(self, name):
        """Presses and releases a key by its QEMU name ("spc", "x", "ret")."""
        self.qmp.command("send-key", keys=[{"type": "qcode", "data": name}])


def command_line(binary, boot, socket_path):
    """QEMU's command line for a boot from boot.image."""
    return [binary, "-machine", "pc,accel=tcg", "-m", str(MEMORY_MB),
            "-drive", "if=floppy,format=raw,file=" + boot.image, "-boot", "a",
            "-display", "none", "-monitor", "none", "-serial", "none", "-parallel", "none",
            "-nic", "none", "-no-reboot",
            "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
            "-qmp", "unix:%s,server=on,wait=off" % socket_path]


def run(boot, play=None, time_limit=DEFAULT_TIME_LIMIT):
    """Builds boot's image, boots it on QEMU, calls play(machine) when given, and waits for
    BOXEXIT to end QEMU; DosBoxError (the scratch kept) when QEMU ends otherwise or not within
    time_limit seconds.  boot.log holds what QEMU printed."""
    try:
        binary = qemu_binary()
    except unittest.SkipTest:
        boot.cleanup()
        raise
    boot.write_image()
    socket_path = os.path.join(boot.scratch, "qmp.sock")
    log_path = os.path.join(boot.scratch, "qemu.log")
    deadline = time.time() + time_limit
    qmp = None
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(command_line(binary, boot, socket_path),
                                cwd=boot.scratch, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
    try:
        qmp = Qmp(socket_path, deadline)
        if play:
            play(Machine(proc, qmp, boot.scratch, deadline))
        try:
            status = proc.wait(max(1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            raise harness.DosBoxError("FreeDOS did not reach BOXEXIT within %d s on QEMU"
                                      % time_limit)
    except BaseException as e:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        boot.log = _read(log_path)
        if isinstance(e, harness.DosBoxError):
            raise harness.DosBoxError("%s; scratch kept in %s\n%s" % (e, boot.keep(), boot.log))
        raise
    finally:
        if qmp:
            qmp.close()
    boot.log = _read(log_path)
    if status != EXIT_STATUS:
        raise harness.DosBoxError("QEMU ended with status %d, not through BOXEXIT (%d); scratch "
                                  "kept in %s\n%s" % (status, EXIT_STATUS, boot.keep(), boot.log))
    return boot


def _read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")
