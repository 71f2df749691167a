"""CTLTEST.COM's output read back into fields, and the configuration files the tests give it."""

import re

import launchrun

DUKE3D_SETUP = "real-cfg/duke3d-dos-setup.cfg"


def edited(cfg, **values):
    """A copy of configuration bytes cfg with the [Controls] keys given replaced by the values
    (the text after '='); every key must be in the file already."""
    for key, value in values.items():
        pattern = re.compile(rb"^" + key.encode() + rb"[ \t]*=.*?\r?\n", re.M)
        if not pattern.search(cfg):
            raise ValueError(key + " is not in the configuration")
        cfg = pattern.sub(lambda m: ("%s = %s\r\n" % (key, value)).encode(), cfg, count=1)
    return cfg


def clean_duke():
    """The SETUP-written DUKE3D.CFG made right for Quillrun: external mode (and the joystick's
    buttons the same as the mouse's, which Duke Nukem 3D 1.3D ignores in that mode)."""
    return edited(launchrun.fixture_text(DUKE3D_SETUP), ControllerType="3",
                  JoystickButton2='"Move_Forward"', JoystickButtonClicked1='"Open"',
                  JoystickButtonClicked2='""')


def run_check(run, folder, options=""):
    """Has the session run CTLTEST -check with options in folder, its output into the folder's
    CHECK.TXT and its exit code into CHECK.RC."""
    run.command("CD \\" + folder)
    run.run_program(("C:\\CTLTEST -check " + options).rstrip(),
                    stdout="C:\\%s\\CHECK.TXT" % folder, exit_code="C:\\%s\\CHECK.RC" % folder)


def _number(text):
    """A number as CTLTEST writes it: an int, or a float where it has a fraction."""
    return float(text) if "." in text else int(text)


class CtlReport:
    """What CTLTEST printed as plain lines (its one-shot and check modes)."""

    def __init__(self, text):
        self.text = text
        self.lines = text.split("\n")
        block = re.search(r"^Control block at (\d+) = ([0-9A-F]{4}):([0-9A-F]{4}) "
                          r"(above|below) 640K   "
                          r"Vector 0x([0-9A-F]{2}) -> ([0-9A-F]{4}):([0-9A-F]{4})$", text, re.M)
        self.block = block and (int(block.group(1)), int(block.group(2), 16),
                                int(block.group(3), 16), int(block.group(5), 16),
                                int(block.group(6), 16), int(block.group(7), 16))
        # Where CTLTEST says the block lives, "above" or "below" 640 KB.
        self.block_place = block and block.group(4)
        scales = re.search(r"^Configuration file: (\S+)   Scales: (-?[\d.]+) left-right, "
                           r"(-?[\d.]+) up-down$", text, re.M)
        self.cfg = scales and scales.group(1)
        # the factors, with their fraction where they have one (51.2)
        self.scales = scales and (_number(scales.group(2)), _number(scales.group(3)))
        # (code, name) of held and double-clicked, for the left, right and middle buttons
        self.buttons = [((int(c0), n0.strip()), (int(c1), n1.strip())) for c0, n0, c1, n1 in
                        re.findall(r"^(?:left|right|middle) +(\d+) (.{25}) +(\d+) (.*)$",
                                   text, re.M)]
        axes = re.search(r"^Axes    left-right -> analog function (\d+) \((.*)\), up-down -> "
                         r"(\d+) \((.*)\)$", text, re.M)
        self.analog = axes and (int(axes.group(1)), int(axes.group(3)))
        self.analog_names = axes and (axes.group(2), axes.group(4))
        # the scaled axes, each with the mouse's count and the scale it was multiplied by
        inp = re.search(r"^Input   axes\[0\] = (-?\d+) \((-?\d+|\?) x (-?[\d.]+)\)   "
                        r"axes\[1\] = (-?\d+) \((-?\d+|\?) x (-?[\d.]+)\)$", text, re.M)
        # what waits on each axis after the last poll (None with -nocarry or without a record)
        waits = re.search(r"^Carry   waiting for the next poll: (-?[\d.]+) left-right, "
                          r"(-?[\d.]+) up-down$", text, re.M)
        self.waits = waits and (_number(waits.group(1)), _number(waits.group(2)))
        self.carry_off = re.search(r"^Carry   off \(-nocarry\)", text, re.M) is not None
        buttons = re.search(r"^Buttons buttonstate = ([0-9A-F]{8})(?: \((.*)\))?$", text, re.M)
        self.input = inp and buttons and (int(inp.group(1)), int(inp.group(4)),
                                          int(buttons.group(1), 16))
        self.raw = inp and (inp.group(2), inp.group(3), inp.group(5), inp.group(6))
        self.held = buttons and buttons.group(2)
        moved = re.search(r"^Moved   (-?\d+) left-right, (-?\d+) up-down over (\d+) polls?$",
                          text, re.M)
        self.moved = moved and tuple(int(g) for g in moved.groups())
        verdict = re.search(r"^Setup check of .*: (no|\d+) warnings?$", text, re.M)
        self.verdict = verdict and (0 if verdict.group(1) == "no" else int(verdict.group(1)))
        self.warnings = []
        # CTLTEST's own, after its verdict (QUILLRUN's start-up warnings come before it).
        after = self.lines[next((i for i, line in enumerate(self.lines)
                                 if line.startswith("Setup check of ")), len(self.lines)):]
        # A warning's own lines are indented; any other line (the network games' part) ends it.
        within = False
        for line in after:
            if line.startswith("Warning: "):
                self.warnings.append(line[len("Warning: "):])
                within = True
            elif line.startswith("  ") and within:
                self.warnings[-1] += " " + line.strip()
            else:
                within = False

    def subjects(self):
        """The setting each warning is about: its first word."""
        return [w.split()[0] for w in self.warnings]

    def codes(self):
        """The six codes in the block's order: held and double-clicked of each button."""
        return [code for pair in self.buttons for code, _ in pair]

    def names(self):
        return [name for pair in self.buttons for _, name in pair]
