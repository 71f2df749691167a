"""The real Build games end to end: QUILLRUN starts the shareware DUKE3D.EXE (v1.3D) or SW.EXE
(v1.2) in DOSBox 0.74, on a virtual X display of its own so that keys can be pressed into the
DOSBox window, and the game's own demo file tells, tic by tic, what input it derived from the
block.

A case says what the mouse does, which CFG keys differ from the shipped file, and which options
QUILLRUN gets; run_duke(case) / run_sw(case) run it and return a Result:

    import realgame
    case = realgame.Case("turn", mouse="8,0 -8,0", cfg={"MouseAnalogScale0": 32768})
    result = realgame.run_duke(case)
    result.records[:2]         # [DukeRecord(avel=16, ...), DukeRecord(avel=-16, ...)]
    result.game_lines          # what DUKE3D.EXE printed
    result.quillrun_lines      # what QUILLRUN printed before the game; .after_lines: after it
    result.changed_vectors()   # [] when the vector table after the game is the one before
    result.free_before, result.free_after   # MEM's free conventional memory in KB (0.74)
    result.largest_before, .largest_after   # the largest free block in bytes (MCBWALK)
    result.chain_before, .chain_after       # MCBWALK's memory control block chain
    result.model               # what GAME.COM received from the same script and CFG
                               # (launchrun.GameReport), when the case asks for it (model=True)
    result.files               # {C: name: text} of the files the case's setup named

Case fields (all but the name optional):
    mouse    TSRMOUSE's arguments (motion pairs, -buttons, -presses, -wheel); None: no
             TSRMOUSE, DOSBox's own driver (which reports no motion)
    cfg      {key: value} set in the game's CFG on top of ControllerType = 3 and no sound: an
             int is written as it is, a str in quotes, None removes the key's line
    options  QUILLRUN's options before -launch (e.g. "-nowheel"); after: after the game's name
    keys     PUSHKEY's arguments, typed before each QUILLRUN run: the answer to its question
             when the CFG makes the game ignore Quillrun (e.g. "y")
    model    also run the stand-in GAME.COM through QUILLRUN over the same script and CFG, in
             the same session, polling as often as the script has pairs (or model_polls)
    play     run on DOSBox-X (npm emulators, tests/dosbox/node/dosboxx.js) instead, with its
             own mouse driver fed real motion while the game's graphics are on:
             {"motion": [DX, DY], "every": MS, "buttons": [0, 1, 2]}: DX, DY every MS
             (default 100) ms, the buttons held (0 left, 1 right, 2 middle); then no mouse
             script and no model (Duke Nukem 3D only: its level ends by itself)
    batch    lines of a batch file GO.BAT in the game's folder, which QUILLRUN then launches in
             place of the game, with the game's arguments (%1 ...); it starts the game itself
    setup    setup(run) is called once the game's files are in C:\GAME, before anything runs:
             it may add files and commands to the harness.DosRun run (a DOS extender, say)
             and return the C: files whose texts the Result keeps in .files, by name
    launch   what QUILLRUN launches in place of the game's name (e.g. a loader and the game);
             the game's arguments follow it, and "Returned from" names its first word

A test script keeps its cases in a list and ends with realgame.main(CASES, check): CTest runs
`script CASE` for each case (see CMakeLists.txt: every test_*.py here is listed with --list and
each case becomes a test of its own), and check(test, case, result) makes the assertions with
unittest's methods on test, beginning with check_run(test, result, quillrun_lines), the checks
of every run (QUILLRUN's lines, the game's "External controller found", "Returned from", the
vector table and memory after the game as before it).  Without ../shared/realworld (or
QR_REALWORLD_DIR) every case is skipped with the reason; Xvfb, xdotool and DOSBox must be
installed (scripts/setup.sh).  It finds tests/pylib's harness and launchrun on its PYTHONPATH,
as CTest gives it.
"""

import ctypes
import json
import os
import random
import re
import select
import signal
import subprocess
import sys
import time
import unittest

import demo
import groupfile
import harness
import launchrun
import mcbwalk

# The part of a skip reason that harness.main() counts as "the players' files are missing".
NO_REALWORLD = harness.NO_FIXTURES + " (the real games in ../shared/realworld)"


def realworld(*parts):
    """Host path of a file of the real games; skips the calling test when it is not there."""
    return harness.file_or_skip(os.path.join(harness.realworld_dir(), *parts), NO_REALWORLD,
                                "QR_REALWORLD_DIR points elsewhere")


class Case:
    """One run of a real game: see the module's description."""

    def __init__(self, name, mouse=None, cfg=None, options="", after="", model=False,
                 model_polls=None, play=None, doc="", batch=None, keys=None, setup=None,
                 launch=None):
        if play and (mouse or model):
            raise ValueError("a case with play has DOSBox-X's own mouse: no script, no model")
        if not re.match(r"^[a-z0-9_]+$", name):
            raise ValueError("a case's name is lower-case letters, digits and _: %r" % name)
        self.name = name
        self.mouse = mouse
        self.cfg = dict(cfg or {})
        self.options = options
        self.after = after
        self.model = model
        self.model_polls = model_polls
        self.play = dict(play) if play else None
        self.doc = doc
        self.batch = batch
        self.keys = keys
        self.setup = setup
        self.launch = launch

    def launched(self, game):
        """The name in QUILLRUN's "Returned from" line: the program it launched."""
        if self.batch is not None:
            return "GO.BAT"
        return self.launch.split()[0] if self.launch else game.exe

    def pairs(self):
        """The (x, y) motion pairs of the mouse script."""
        pairs = []
        for word in (self.mouse or "").split():
            m = re.match(r"^(-?\d+),(-?\d+)(?:\*(\d+))?$", word)
            if m:
                pairs += [(int(m.group(1)), int(m.group(2)))] * int(m.group(3) or 1)
        return pairs

    def __repr__(self):
        return "Case(%r, mouse=%r, cfg=%r, options=%r)" % (self.name, self.mouse, self.cfg,
                                                            self.options)


class Game:
    """What differs between the games: files, CFG, command line, demo format, key."""

    def __init__(self, exe, cfg, folder, files, group, arguments, demo_name, decode, key,
                 key_code, first_line, base_cfg=None, walk_out=None):
        self.exe, self.cfg, self.folder, self.files = exe, cfg, folder, files
        self.group, self.arguments, self.demo_name = group, arguments, demo_name
        # key: its X name for xdotool; key_code: js-dos's code for it, under DOSBox-X
        self.decode, self.key, self.key_code, self.first_line = decode, key, key_code, first_line
        self.base_cfg = dict(BASE_CFG, **(base_cfg or {}))
        self.walk_out = walk_out


# The CFG keys every run needs: external control, and no sound card (the shipped 0 stops the
# game at start-up even with sound and music off on its command line).
BASE_CFG = {"ControllerType": 3, "FXDevice": 13, "MusicDevice": 13}

# The game's first line: its own output begins with an empty line; under DOSBox-X the DOS
# extender's banner comes before it.
FIRST_LINE = re.compile(r"^$|^DOS/4GW ")

DUKE = Game("DUKE3D.EXE", "DUKE3D.CFG", "duke3d",
            ["DUKE3D.EXE", "GAME.CON", "DEFS.CON", "USER.CON", "DUKE.RTS"],
            ("DUKE3D.GRP", groupfile.duke_grp), "/ns /nm /v1 /l1 /r", "DEMO1.DMO",
            lambda data: demo.duke_demo(data)[1],
            # The bonus screen after the level waits for any key; X does nothing in the level.
            "x", 88, FIRST_LINE)
# Shadow Warrior's bonus screen wants Space, which opens doors in the level: Open goes to
# another key (the space bar's own bit 31 still shows in the tic a press lands in).  Its level
# ends only when the player walks out of the start sector: every script ends with a walk
# forward.
SW = Game("SW.EXE", "SW.CFG", "sw", ["SW.EXE", "SW.RTS"],
          ("SW.GRP", groupfile.sw_grp), "-level1 -drREC.DMO -nodemo", "REC.DMO", demo.sw_demo,
          "space", 32, FIRST_LINE, base_cfg={"Open": ("O", "")}, walk_out="0,-30*30")


def cfg_with(text, keys):
    """The CFG bytes text with each key's value replaced (see Case.cfg; a tuple of str is
    written as quoted words, as in [KeyDefinitions]); a key that is not in the file is an
    error, so that a misspelt key cannot pass unnoticed."""
    for key, value in keys.items():
        pattern = re.compile(rb"^" + re.escape(key.encode()) + rb"[ \t]*=[^\r\n]*(\r?\n)?",
                             re.M)
        if not pattern.search(text):
            raise ValueError("%s is not a key of the game's CFG" % key)
        if value is None:
            line = b""
        else:
            words = value if isinstance(value, tuple) else (value,)
            shown = " ".join('"%s"' % w if isinstance(w, str) else str(w) for w in words)
            line = ("%s = %s\r\n" % (key, shown)).encode("latin-1")
        text = pattern.sub(lambda m: line, text, count=1)
    return text


def folder_files(game, cfg=None):
    """The game's folder as the tests give it, (name, bytes) each: the game's own files, the
    group file the tests write, and the CFG with game.base_cfg and then the keys of cfg set
    (see Case.cfg); skips the calling test without the real game.  put_game's DOSBox sessions
    and the FreeDOS and QEMU boots put these files."""
    files = []
    for name in game.files:
        with open(realworld(game.folder, name), "rb") as f:
            files.append((name, f.read()))
    name, make = game.group
    files.append((name, make()))
    with open(realworld(game.folder, game.cfg), "rb") as f:
        files.append((game.cfg, cfg_with(cfg_with(f.read(), game.base_cfg), cfg or {})))
    return files


class Result:
    """What one run left: see the module's description."""

    def __init__(self, game, case, text, records, ivt_before, ivt_after, mem_before, mem_after,
                 chain_before, chain_after, model):
        self.game, self.case = game, case
        self.text = text
        self.records = records
        self.ivt_before, self.ivt_after = ivt_before, ivt_after
        self.mem_before, self.mem_after = mem_before, mem_after
        self.free_before, self.free_after = _free_kb(mem_before), _free_kb(mem_after)
        self.chain_before = mcbwalk.chain(chain_before)
        self.chain_after = mcbwalk.chain(chain_after)
        self.largest_before = mcbwalk.parse(chain_before)[2]
        self.largest_after = mcbwalk.parse(chain_after)[2]
        self.model = model
        # The texts of the files the case's setup asked for, by their C: names.
        self.files = {}
        lines = text.split("\n")
        end = next((i for i, l in enumerate(lines) if l.startswith("Returned from ")),
                   len(lines))
        # QUILLRUN writes a blank line before "Returned from" and the game's first line matches
        # its game's first_line.
        start = next((i for i, l in enumerate(lines[:end]) if game.first_line.match(l)), end)
        self.quillrun_lines = lines[:start]
        self.game_lines = lines[start:max(start, end - 1)]
        self.after_lines = [l for l in lines[end:] if l]

    def changed_vectors(self):
        """The vectors whose far pointer the run changed, as readable lines."""
        return launchrun.changed_vectors(self.ivt_before, self.ivt_after)

    def field(self, name, count=None):
        """One field of the first count records (all of them without count)."""
        return [getattr(r, name) for r in self.records[:count]]


def _free_kb(mem_text):
    m = re.search(r"(\d+) Kb free conventional memory", mem_text)
    return int(m.group(1)) if m else None


# --- the virtual display and DOSBox -----------------------------------------------------------

def _die_with_parent():
    """In the child before exec: the kernel ends it when the test process dies, even by a
    signal that leaves no time to clean up (CTest's time limit)."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _stop(proc):
    """Ends a child we started and waits for it."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Display:
    """A private Xvfb display.  Xvfb picks a free number itself (-displayfd), but servers
    started at the same moment can still collide on a number; each display gets a screen size
    of its own, and the display counts as ours only when it answers with that size, so key
    presses and DOSBox's window never go to another run's server."""

    ATTEMPTS = 5

    def __init__(self, scratch):
        harness.tool("Xvfb")
        harness.tool("xdotool")
        self.proc = None
        self.log = open(os.path.join(scratch, "xvfb.log"), "wb")
        for _ in range(self.ATTEMPTS):
            size = (640 + random.randrange(256), 480 + random.randrange(256))
            number = self._start(size)
            if number is not None and self._answers(number, size):
                self.name = number
                return
            _stop(self.proc)
        self.log.close()
        raise harness.DosBoxError("no virtual display of our own in %d attempts (see %s)"
                                  % (self.ATTEMPTS, self.log.name))

    def _start(self, size):
        """Starts Xvfb; its display name, or None when it gave none."""
        read_end, write_end = os.pipe()
        # -noreset: by default the server starts over whenever its last client leaves, so the
        # size check's disconnect would leave DOSBox, connecting just after, facing a server
        # in mid-reset; under a parallel suite that made most of DOSBox's starts fail with
        # "Couldn't open X11 display".
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-screen",
             "0", "%dx%dx24" % size], pass_fds=(write_end,), stdout=self.log,
            stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            ready, _, _ = select.select([read_end], [], [], 1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        return ":" + number.strip().decode() if number.strip().isdigit() else None

    def _answers(self, name, size):
        """True when the server at name is alive and has our screen size."""
        try:
            proc = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                  env=dict(os.environ, DISPLAY=name), timeout=10)
        except subprocess.TimeoutExpired:
            return False
        return self.proc.poll() is None and proc.stdout.split() == [b"%d" % v for v in size]

    def close(self):
        _stop(self.proc)
        self.log.close()


# DOSBox's line when its display went away before it could open its window.
NO_DISPLAY = "Can't init SDL"
DOSBOX_ATTEMPTS = 3


def run_dosbox(run, key, time_limit):
    """Runs DOSBox 0.74 over the harness.DosRun run on a private display, pressing key into its
    window once a second until it ends; kills DOSBox and the display on every way out.  A
    DOSBox that found no display (nothing ran then) is started again on a new one."""
    harness.tool("dosbox")
    conf = run.write_config()
    log_path = os.path.join(run.scratch, "dosbox.log")
    for _ in range(DOSBOX_ATTEMPTS):
        _run_dosbox_once(run, conf, log_path, key, time_limit)
        with open(log_path, "rb") as f:
            run.log = f.read().decode("latin-1")
        if NO_DISPLAY not in run.log:
            return
    raise harness.DosBoxError("DOSBox found no display in %d attempts; scratch kept in %s\n%s"
                              % (DOSBOX_ATTEMPTS, run.keep(), run.log))


def _run_dosbox_once(run, conf, log_path, key, time_limit):
    display = Display(run.scratch)
    dosbox = None
    try:
        env = dict(os.environ)
        # Without a display SDL would fall back on a text-mode driver and DOSBox would run on,
        # its window out of the keys' reach: x11 or nothing.
        env.update({"HOME": run.home, "DISPLAY": display.name, "SDL_VIDEODRIVER": "x11",
                    "SDL_AUDIODRIVER": "dummy"})
        with open(log_path, "wb") as log:
            dosbox = subprocess.Popen(["dosbox", "-conf", conf, "-noconsole"], env=env,
                                      cwd=run.scratch, stdout=log, stderr=subprocess.STDOUT,
                                      preexec_fn=_die_with_parent)
            deadline = time.time() + time_limit
            while dosbox.poll() is None:
                if time.time() > deadline:
                    raise harness.DosBoxError("DOSBox did not finish within %d s; scratch kept "
                                              "in %s" % (time_limit, run.keep()))
                subprocess.run(["xdotool", "search", "--name", "DOSBox", "key", "--window",
                                "%1", key], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=10)
                try:
                    dosbox.wait(1)
                except subprocess.TimeoutExpired:
                    pass
    finally:
        _stop(dosbox)
        display.close()


TIME_LIMIT = 150
# The longest command tail DOS passes to a program (its length byte, the text and a CR).
DOS_TAIL = 126
# The tools in C:\BIN (on the PATH); QUILLRUN runs in the game's folder C:\GAME.
TOOLS = ["QUILLRUN", "TSRMOUSE", "IVTDUMP", "MCBWALK", "GAME", "PUSHKEY"]


# A DOSBox-X run takes about 25 s alone.
DOSBOX_X_TIME_LIMIT = 180


def mouse_script(game, case):
    """TSRMOUSE's arguments for case (None: no TSRMOUSE); ValueError when DOS cannot pass them
    or the game cannot end its level with them."""
    mouse = case.mouse
    if game.walk_out and not case.play:
        if mouse is None:
            raise ValueError("%s needs a scripted mouse to walk out of its level" % game.exe)
        mouse += " " + game.walk_out
    if mouse is not None and len(" " + mouse) > DOS_TAIL:
        raise ValueError("TSRMOUSE's arguments take %d characters, more than DOS passes (%d): %s"
                         % (len(" " + mouse), DOS_TAIL, mouse))
    return mouse


def put_game(run, game, case):
    """Puts into run's C: the tools (C:\\BIN), game's files, its group file and its CFG made for
    case (C:\\GAME), and case's GO.BAT; makes C:\\OUT, sets the PATH and goes to the game's
    folder.  Returns the program that QUILLRUN launches there: the game (or case.launch), or
    GO.BAT."""
    files = folder_files(game, case.cfg)
    for tool in TOOLS:
        run.put_file("BIN\\%s.COM" % tool, harness.dos_bin(tool + ".COM"))
    for name, data in files:
        run.put_bytes("GAME\\" + name, data)
    program = case.launch or game.exe
    if case.batch is not None:
        program = "GO.BAT"
        run.put_bytes("GAME\\" + program, "".join(line + "\r\n" for line in case.batch))
    run.make_dir("OUT")
    run.command("PATH C:\\BIN;Z:\\")
    run.command("CD \\GAME")
    return program


def run_around(run, command_line, keys=None):
    """Appends command_line's run (its output into C:\\OUT\\RUN.TXT, after PUSHKEY keys) between
    the vector table, MEM's figures and the memory chain before it and after it, which
    result() reads."""
    for when in ("B", "A"):
        if when == "A":
            if keys:
                run.command("PUSHKEY %s > NUL" % keys)
            run.run_program(command_line, stdout="C:\\OUT\\RUN.TXT")
        run.command("IVTDUMP C:\\OUT\\IV%s.BIN" % when)
        run.run_program("MEM", stdout="C:\\OUT\\MEM%s.TXT" % when)
        run.run_program("MCBWALK", stdout="C:\\OUT\\MCB%s.TXT" % when)


def result(run, game, case, model=None):
    """The Result of run, a session made with put_game and run_around, once DOSBox has ended."""
    demo_path = run.find("GAME\\" + game.demo_name)
    records = None
    if demo_path:
        with open(demo_path, "rb") as f:
            records = game.decode(f.read())
    return Result(game, case, run.text("OUT\\RUN.TXT"), records,
                  run.read("OUT\\IVB.BIN"), run.read("OUT\\IVA.BIN"),
                  run.text("OUT\\MEMB.TXT"), run.text("OUT\\MEMA.TXT"),
                  run.text("OUT\\MCBB.TXT"), run.text("OUT\\MCBA.TXT"), model)


def check_mouse(run, mouse):
    """Fails unless TSRMOUSE mouse (None: none ran) said that it was loaded."""
    if mouse is not None and not run.text("OUT\\TSR.TXT").startswith("TSRMOUSE: mouse"):
        raise AssertionError("TSRMOUSE %s: %s" % (mouse, run.text("OUT\\TSR.TXT")))


def run_game(game, case, time_limit=TIME_LIMIT):
    """Runs case with game (DUKE or SW) and returns its Result; raises unittest.SkipTest
    without the real game.  A case with play runs on DOSBox-X, the others on DOSBox 0.74."""
    mouse = mouse_script(game, case)
    for name in game.files + [game.cfg]:
        realworld(game.folder, name)
    dos = harness.DOSBOX_X if case.play else harness.DOSBOX
    run = harness.DosRun("rg-" + case.name[:10], dos=dos)
    if case.play:
        # js-dos's DOSBox-X leaves too little extended memory for DOS/4GW by default.
        run.set_config("dosbox", "memsize", 32)
    try:
        program = put_game(run, game, case)
        kept = case.setup(run) if case.setup else None
        quillrun = "QUILLRUN %s-launch " % (case.options + " " if case.options else "")
        after = " " + case.after if case.after else ""
        if case.model:
            polls = case.model_polls or max(1, len(case.pairs()))
            if mouse is not None:
                run.command("TSRMOUSE %s > NUL" % mouse)
            if case.keys:
                run.command("PUSHKEY %s > NUL" % case.keys)
            run.run_program("%sGAME.COM -polls %d%s" % (quillrun, polls, after),
                            stdout="C:\\OUT\\MODEL.TXT")
        if mouse is not None:
            run.run_program("TSRMOUSE " + mouse, stdout="C:\\OUT\\TSR.TXT")
        run_around(run, "%s%s %s%s" % (quillrun, program, game.arguments, after), case.keys)
        if case.play:
            plan = dict(case.play, key=game.key_code)
            plan.setdefault("every", 100)
            path = os.path.join(run.scratch, "plan.json")
            with open(path, "w") as f:
                json.dump(plan, f)
            run.node_args = [path]
            run.time_limit = DOSBOX_X_TIME_LIMIT // harness.DOSBOX_X_TIME_FACTOR
            run.run()
        else:
            run_dosbox(run, game.key, time_limit)
        check_mouse(run, mouse)
        model = launchrun.GameReport(run.text("OUT\\MODEL.TXT")) if case.model else None
        outcome = result(run, game, case, model)
        outcome.files.update((name, run.text(name)) for name in kept or ())
        return outcome
    except BaseException:
        run.keep()
        raise
    finally:
        run.cleanup()


def run_duke(case, time_limit=TIME_LIMIT):
    return run_game(DUKE, case, time_limit)


def run_sw(case, time_limit=TIME_LIMIT):
    return run_game(SW, case, time_limit)


# --- test scripts -----------------------------------------------------------------------------

# QUILLRUN's lines as the DOSBox tests know them (launchrun), one string per line.
BANNER = launchrun.BANNER.splitlines()
READY = launchrun.MOUSE_READY.rstrip("\n")
# The question before a game that will ignore Quillrun (a case's keys answer it).
IGNORED = launchrun.IGNORED_QUESTION.rstrip("\n")
# The question after any other warning (a case's keys answer it).
WARNED = launchrun.WARNED_QUESTION.rstrip("\n")
WHEEL_LINE = "Mouse wheel: up Previous_Weapon, down Next_Weapon"
EXTERNAL = "CONTROL_Startup: External controller found on vector %02X"


def controller_warning(game, value):
    """QUILLRUN's two lines about a CFG whose ControllerType is value, not 3."""
    return launchrun.controller_warning(game.cfg, value).splitlines()


def check_run(test, result, quillrun, external=True, vector=0x60):
    """The checks every run must pass, with unittest's assertions on test: QUILLRUN printed its
    banner, the CFG's name and the lines quillrun before the game, and "Returned from" the game
    alone after it; the game found the block on vector (when external) or never looked; the
    vector table, the memory chain, the largest free block and MEM's figure (where MEM runs)
    are after the game what they were before; the game wrote its demo."""
    out = result.text
    test.assertEqual(result.quillrun_lines,
                     BANNER + ["Configuration File: " + result.game.cfg] + list(quillrun), out)
    test.assertEqual(result.after_lines,
                     ["Returned from " + result.case.launched(result.game)], out)
    test.assertEqual(EXTERNAL % vector in result.game_lines, external, out)
    test.assertEqual(result.changed_vectors(), [], out)
    test.assertIsNotNone(result.largest_before, result.chain_before)
    test.assertEqual(result.largest_after, result.largest_before)
    test.assertEqual(result.chain_after, result.chain_before)
    if not result.case.play:
        test.assertIsNotNone(result.free_before, result.mem_before)
    test.assertEqual(result.free_after, result.free_before)
    test.assertIsNotNone(result.records, "no demo file: " + out)


def main(cases, check, runner=run_duke):
    """The main of a test script over cases: `--list` prints the cases' names (for CMake);
    `NAME` runs that case and check(test, case, result) on it as one unittest test; no
    argument runs every case.  Exits as harness.main() does (77: skipped for want of the real
    games)."""
    names = [c.name for c in cases]
    if len(set(names)) != len(names):
        raise ValueError("two cases share a name")
    args = sys.argv[1:]
    if args == ["--list"]:
        print("\n".join(names))
        return
    chosen = [c for c in cases if not args or c.name in args]
    if len(chosen) != len(args or cases):
        sys.exit("no such case: %s (have %s)" % (" ".join(args), " ".join(names)))

    class RealGame(unittest.TestCase):
        pass

    for case in chosen:
        def test(self, case=case):
            check(self, case, runner(case))
        test.__doc__ = case.doc or None
        setattr(RealGame, "test_" + case.name, test)
    sys.argv[1:] = []
    module = sys.modules["__main__"]
    module.RealGame = RealGame
    harness.main()
