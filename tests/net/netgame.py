"""Network games of the real Build games through their network launcher COMMIT.EXE: a DOSBox
0.74 session for each player, each on a virtual X display of its own (realgame's), linked by
DOSBox's IPX over UDP or by its null-modem serial port over TCP, both on 127.0.0.1 inside a
private network namespace that has only the loopback interface, so that nothing reaches any
other address.

    import netgame
    pair = netgame.Pair("ipx_a", realgame.DUKE, "ipx", "QUILLRUN -launch COMMIT.EXE",
                        "DUKE3D.EXE", ["8,0 -8,0", "0,-3 0,3"])
    results = netgame.run_pair(pair)     # one realgame.Result per machine, in machine order
    results[0].console                   # COMMIT's "Console is player N" (IPX only), or None
    results[0].demo                      # the demo file's bytes, or None
    texts, changed = netgame.run_single(pair, ["COMMIT x"])   # the first machine alone

The first machine is the IPX server (IPXNET STARTSERVER) or the null-modem's listening end; the
second starts once the first one's port is open (and SECOND_AFTER seconds more).  Every session gets the game's folder
(realgame.put_game) with COMMIT.EXE and a COMMIT.DAT made from the pair (NUMPLAYERS: as many as
it has mouse scripts), loads TSRMOUSE with its own script and runs the pair's command line
between the vector tables and the memory figures (realgame.run_around).

netgame.main(cases, check) is the test scripts' main, as realgame.main with check(test, pair):
it first runs the script again inside a namespace of its own (unshare --net, or with
--map-root-user where only a user namespace is allowed, then `ip link set lo up`) and skips,
saying why, where neither can be made.
"""

import os
import re
import shutil
import subprocess
import sys
import threading
import time

import harness
import launchrun
import realgame

# The port of the IPX server and of the null-modem link, on the namespace's own 127.0.0.1.
PORT = 21300
# COMMIT needs the server up before the second machine looks for it: the second DOSBox starts
# once the first one's port is open, and this many seconds more.
SECOND_AFTER = 2
# How long the first DOSBox may take to open its port.
PORT_WAIT = 60
# Each DOSBox of a pair (about 20 s when it works).
TIME_LIMIT = 150
# What the namespace's interfaces must be: nothing but loopback.
ONLY_LOOPBACK = ["lo"]
# Set in the process that runs inside the private namespace.
INSIDE = "QR_NET_NAMESPACE"

# COMMIT.DAT as the games' SETUP writes it (its long comment cut short): COMMTYPE 1 is a serial
# link on COMPORT 1, 3 an IPX network.
COMMIT_DAT = ("[Commit]\r\n;COMMIT data file\r\n; \r\nCOMMTYPE = %(commtype)d\r\n"
              "NUMPLAYERS = %(players)d\r\nPAUSE = 0\r\nVECTOR = %(vector)s\r\n"
              'SOCKETNUMBER = 34889\r\nINITSTRING = "ATZ"\r\nHANGUPSTRING = "ATH0=0"\r\n'
              'PHONENUMBER = ""\r\nLAUNCHNAME = "%(launchname)s"\r\nCONNECTTYPE = 0\r\n'
              "USETONE = 1\r\nCOMPORT = 1\r\nIRQNUMBER = ~\r\nUARTADDRESS = ~\r\n"
              "PORTSPEED = 9600\r\nSHOWSTATS = 0\r\n")
COMMTYPE = {"ipx": 3, "serial": 1}

# COMMIT's line with the player number of the machine it runs on, in a network game.
CONSOLE = re.compile(r"Console is player (\d+) of (\d+)")


class Pair:
    """A network game: name, the realgame.Game, link "ipx" or "serial", the command line
    before the game's own arguments (the same on every machine), COMMIT.DAT's LAUNCHNAME and
    VECTOR, a TSRMOUSE script for each machine (two, or one for a game of one player, which
    COMMIT starts as a network game all the same), and what follows the game's arguments.
    COMMIT.EXE comes from the game's folder of ../shared/realworld."""

    def __init__(self, name, game, link, command, launchname, mice, vector="~", after="",
                 doc=""):
        if link not in COMMTYPE:
            raise ValueError("a link is ipx or serial: %r" % link)
        self.name, self.game, self.link, self.command = name, game, link, command
        self.launchname, self.mice, self.vector, self.after = launchname, mice, vector, after
        self.doc = doc

    def command_line(self):
        line = "%s %s" % (self.command, self.game.arguments)
        return line + (" " + self.after if self.after else "")

    def commit_dat(self):
        return COMMIT_DAT % {"commtype": COMMTYPE[self.link], "vector": self.vector,
                             "launchname": self.launchname, "players": len(self.mice)}


def _link(run, link, machine):
    """Configures run's end of the link: machine 0 serves, machine 1 connects."""
    if link == "ipx":
        run.set_config("ipx", "ipx", "true")
        run.command("IPXNET STARTSERVER %d > NUL" % PORT if machine == 0 else
                    "IPXNET CONNECT 127.0.0.1 %d > NUL" % PORT)
    else:
        run.set_config("serial", "serial1", "nullmodem port:%d" % PORT if machine == 0 else
                       "nullmodem server:127.0.0.1 port:%d" % PORT)


def machine_run(pair, machine):
    """The DOSBox session of one machine of pair, ready to run."""
    case = realgame.Case("%s_%d" % (pair.name, machine), mouse=pair.mice[machine])
    case.mouse = realgame.mouse_script(pair.game, case)
    run = harness.DosRun("net-%s%d" % (pair.name[:8], machine))
    try:
        realgame.put_game(run, pair.game, case)
        run.put_file("GAME\\COMMIT.EXE", realgame.realworld(pair.game.folder, "COMMIT.EXE"))
        run.put_bytes("GAME\\COMMIT.DAT", pair.commit_dat())
        _link(run, pair.link, machine)
        run.run_program("TSRMOUSE " + case.mouse, stdout="C:\\OUT\\TSR.TXT")
        realgame.run_around(run, pair.command_line())
    except BaseException:
        run.cleanup()
        raise
    return run, case


def run_pair(pair, time_limit=TIME_LIMIT):
    """Runs every machine of pair, the second once the first one's port is open, and returns
    a realgame.Result for each, with .console (COMMIT's player number, or None) and .demo (the
    demo file's bytes, or None); skips without the real games.  Both sessions are ended, and
    their scratch folders kept when anything failed."""
    check_namespace()
    runs = []
    errors = [None] * len(pair.mice)
    try:
        for machine in range(len(pair.mice)):
            runs.append(machine_run(pair, machine))

        def play(machine):
            try:
                realgame.run_dosbox(runs[machine][0], pair.game.key, time_limit)
            except BaseException as e:  # raised again in the test's own thread
                errors[machine] = e

        threads = []
        try:
            for machine in range(len(pair.mice)):
                if machine:
                    wait_for_port(pair.link, lambda: not threads[0].is_alive())
                    time.sleep(SECOND_AFTER)
                thread = threading.Thread(target=play, args=(machine,))
                thread.start()
                threads.append(thread)
        finally:
            # Each ends within its time limit, and stops its DOSBox.
            for thread in threads:
                thread.join()
        for error in errors:
            if error is not None:
                raise error
        results = []
        for run, case in runs:
            realgame.check_mouse(run, case.mouse)
            result = realgame.result(run, pair.game, case)
            console = CONSOLE.search(result.text)
            result.console = int(console.group(1)) if console else None
            path = run.find("GAME\\" + pair.game.demo_name)
            result.demo = None
            if path:
                with open(path, "rb") as f:
                    result.demo = f.read()
            results.append(result)
        return results
    except BaseException:
        for run, _ in runs:
            run.keep()
        raise
    finally:
        for run, _ in runs:
            run.cleanup()


def run_single(pair, commands):
    """The first machine of pair alone, for runs that need no other player: a game of one, or a
    command that stops before COMMIT looks for players.  Runs the command lines commands, each
    one's output into C:\\OUT\\Rn.TXT; returns their texts and the vectors that changed from
    before the first to after the last (launchrun.changed_vectors)."""
    check_namespace()
    case = realgame.Case(pair.name, mouse=pair.mice[0])
    run = harness.DosRun("net-" + pair.name[:10])
    try:
        realgame.put_game(run, pair.game, case)
        run.put_file("GAME\\COMMIT.EXE", realgame.realworld(pair.game.folder, "COMMIT.EXE"))
        run.put_bytes("GAME\\COMMIT.DAT", pair.commit_dat())
        _link(run, pair.link, 0)
        run.run_program("TSRMOUSE " + pair.mice[0], stdout="C:\\OUT\\TSR.TXT")
        run.command("IVTDUMP C:\\OUT\\IVB.BIN")
        for i, line in enumerate(commands):
            run.run_program(line, stdout="C:\\OUT\\R%d.TXT" % i)
        run.command("IVTDUMP C:\\OUT\\IVA.BIN")
        run.time_limit = 60
        run.run()
        realgame.check_mouse(run, case.mouse)
        return ([run.text("OUT\\R%d.TXT" % i) for i in range(len(commands))],
                launchrun.changed_vectors(run.read("OUT\\IVB.BIN"), run.read("OUT\\IVA.BIN")))
    except BaseException:
        run.keep()
        raise
    finally:
        run.cleanup()


def _port_open(link):
    """True when a socket of this namespace has PORT open as the link's first end opens it: the
    IPX server's UDP socket, or the null-modem's listening TCP socket."""
    table, state = ("/proc/net/udp", None) if link == "ipx" else ("/proc/net/tcp", "0A")
    with open(table) as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if int(fields[1].split(":")[1], 16) == PORT and state in (None, fields[3]):
                return True
    return False


def wait_for_port(link, ended):
    """Waits until the first machine's DOSBox has opened its end of link; returns at once when
    ended() says that the first machine has stopped (its own error tells why)."""
    deadline = time.time() + PORT_WAIT
    while not _port_open(link):
        if ended():
            return
        if time.time() > deadline:
            raise harness.DosBoxError("the first DOSBox did not open port %d within %d s"
                                      % (PORT, PORT_WAIT))
        time.sleep(0.2)


# --- the private network namespace -------------------------------------------------------

def interfaces():
    """The network interfaces of this process's namespace (/proc/self/net/dev)."""
    with open("/proc/self/net/dev") as f:
        return sorted(line.split(":")[0].strip() for line in f.readlines()[2:])


def check_namespace():
    """Fails unless this process runs inside the namespace main() made, with only loopback."""
    if os.environ.get(INSIDE) != "1" or interfaces() != ONLY_LOOPBACK:
        raise AssertionError("not inside a private network namespace with only loopback "
                             "(interfaces: %s)" % " ".join(interfaces()))


# How to enter a namespace of our own: as root, a new network namespace; elsewhere a user
# namespace as well, where the kernel allows unprivileged ones.
UNSHARE = [["unshare", "--net"], ["unshare", "--net", "--map-root-user"]]
# Brings loopback up in the new namespace, then runs the test there.
ENTER = 'ip link set lo up && exec "$@"'


def _enter_namespace():
    """Runs this script again inside a private network namespace with only loopback up and
    exits with its status; returns a reason when no namespace can be made here."""
    for name in ("unshare", "ip"):
        if shutil.which(name) is None and shutil.which(name, path="/usr/sbin:/sbin") is None:
            return "%s is not installed (scripts/setup.sh installs util-linux and iproute2)" % name
    reasons = []
    for unshare in UNSHARE:
        probe = subprocess.run(unshare + ["sh", "-c", "ip link set lo up"],
                               capture_output=True, text=True, timeout=30)
        if probe.returncode == 0:
            env = dict(os.environ, **{INSIDE: "1"})
            proc = subprocess.run(unshare + ["sh", "-c", ENTER, "sh", sys.executable]
                                  + sys.argv, env=env)
            sys.exit(proc.returncode)
        reasons.append("%s: %s" % (" ".join(unshare), probe.stderr.strip() or probe.returncode))
    return "no private network namespace can be made here (%s)" % "; ".join(reasons)


def main(cases, check):
    """realgame.main over cases (Pair objects, which check runs), inside a private network
    namespace; where none can be made, says why and exits as a skipped test."""
    if sys.argv[1:] != ["--list"] and os.environ.get(INSIDE) != "1":
        print("Skipped: " + _enter_namespace())
        sys.exit(harness.SKIPPED_STATUS)
    realgame.main(cases, lambda test, pair, _: check(test, pair), runner=lambda pair: None)
