// Runs QUILLRUN -launch CTLTEST.COM in js-dos (DOSBox-X) over the bundle quillrun.jsdos, with
// the options the form chose (submitting it loads the page again with them).  Everything
// comes from the page's own folder: js-dos/ holds the player, emulators/ the emulator it loads.
//
// js-dos passes the mouse's motion and buttons on to DOSBox-X's mouse driver but not its
// wheel: the page taps F11 for a notch up and F10 for a notch down instead, and WEBWHEEL.COM,
// resident before QUILLRUN starts, turns those taps into the driver's wheel count.  And js-dos
// sends every button but the left one as the right one, so while the screen has the mouse the
// page sends the three buttons itself, from the browser's own set of held buttons.
//
// window.quillrunPage is what a test reads back: the running player's command interface (ci),
// the DOS console's text so far, the command of the run, and when each stage was reached (ms
// since the page's start).
"use strict";

const BUNDLE = "quillrun.jsdos";
const ENDED = "Returned from CTLTEST.COM";
// js-dos's key codes of F11 and F10, WEBWHEEL's notch up and notch down.
const KEY_UP = 300;
const KEY_DOWN = 299;
// How long a notch's key is held, and the pause before the next notch's, in ms.
const TAP_MS = 30;

const page = {
    ci: null,
    console: "",
    command: "",
    times: {},
    error: null,
    wheelEvents: 0,
    notchesSent: [0, 0],
};
window.quillrunPage = page;

let bundle = null;
let wheelRest = 0;
let buttonsHeld = 0;
let taps = [];
let tapping = false;

// The command line of the run: QUILLRUN's options before -launch, as a player types them.
function commandLine(scaleX, scaleY, wheel, pause) {
    const options = [];
    if (scaleX !== 100 || scaleY !== 100) {
        options.push("-scale " + scaleX + "," + scaleY);
    }
    if (wheel) {
        options.push(wheel);
    }
    const game = pause ? ["COMMAND.COM", "/C", "PAUSE"] : ["CTLTEST.COM"];
    return ["QUILLRUN"].concat(options, ["-launch"], game).join(" ");
}

// DOSBox-X's configuration for one run: the bundle's files on C:, the screen cleared of
// DOSBox-X's greeting, the command started at once.  Nothing is redirected: DOSBox-X now and
// then crashes when a command ends with a redirected file open.  autolock makes js-dos take
// the mouse (pointer lock) at the first click into the screen.
function dosboxConf(command) {
    return "[sdl]\nautolock=true\n\n[cpu]\ncycles=max\n\n[mixer]\nnosound=true\n\n" +
           "[autoexec]\n@echo off\nmount c .\nc:\ncls\nWEBWHEEL\n" + command + "\n";
}

// The browser's bits of the held buttons (event.buttons) and DOSBox-X's numbers of the same.
const BUTTONS = [[1, 0], [2, 1], [4, 2]];

// Sends DOSBox-X every button that changed from buttonsHeld to held.
function sendButtons(held) {
    for (const [bit, button] of BUTTONS) {
        if ((held ^ buttonsHeld) & bit) {
            page.ci.sendMouseButton(button, (held & bit) !== 0);
        }
    }
    buttonsHeld = held;
}

// A pointer event over the locked screen: its buttons go to DOSBox-X from here, and a press
// or a release goes no further (js-dos would send its own).  A press while another button is
// held comes as a move, which js-dos still needs for the motion.
function onPointer(event) {
    if (page.ci === null || document.pointerLockElement === null) {
        return;
    }
    sendButtons(event.buttons & 7);
    if (event.type !== "pointermove") {
        event.stopPropagation();
    }
}

// When the screen takes the mouse or gives it back, every button is let go: the click that
// took it was js-dos's to send, and its release may have come to the page instead.
function onLockChange() {
    if (page.ci !== null) {
        buttonsHeld = 7;
        sendButtons(0);
    }
    if (page.times.quillrun !== undefined && page.times.ended === undefined) {
        const locked = document.pointerLockElement !== null;
        setStatus(locked ? "The screen has the mouse: move it, press its buttons, turn its " +
                               "wheel. Esc gives the mouse back, another key ends CTLTEST."
                         : "Running " + page.command + ". Click into the screen to give it " +
                               "the mouse.");
    }
}

// Taps the queued keys one after another, each held TAP_MS, so that no notch is lost.
function tapNext() {
    const key = taps.shift();
    if (key === undefined || page.ci === null) {
        taps = [];
        tapping = false;
        return;
    }
    tapping = true;
    const ci = page.ci;
    ci.sendKeyEvent(key, true);
    setTimeout(() => {
        ci.sendKeyEvent(key, false);
        setTimeout(tapNext, TAP_MS);
    }, TAP_MS);
}

// A wheel event over the screen while it has the mouse: whole notches (100 pixels, 3 lines or
// a page each, as browsers scroll by a notch) become taps; what is left waits for the next
// event.  Without the mouse the wheel scrolls the page as ever.
function onWheel(event) {
    if (page.ci === null || document.pointerLockElement === null) {
        return;
    }
    event.preventDefault();
    const perNotch = [100, 3, 1][event.deltaMode] || 100;
    wheelRest += event.deltaY / perNotch;
    page.wheelEvents += 1;
    while (Math.abs(wheelRest) >= 1) {
        const down = wheelRest > 0;
        taps.push(down ? KEY_DOWN : KEY_UP);
        wheelRest += down ? -1 : 1;
        page.notchesSent[down ? 1 : 0] += 1;
    }
    if (!tapping) {
        tapNext();
    }
}

function setStatus(text) {
    document.getElementById("status").textContent = text;
}

function mark(stage) {
    page.times[stage] = Math.round(performance.now());
}

// Follows the DOS console: QUILLRUN's lines arrive as it prints them; CTLTEST's live screen
// reaches the console when CTLTEST ends.
function onConsole(text) {
    page.console += text;
    if (page.times.quillrun === undefined && page.console.includes("Mouse has been initialized")) {
        mark("quillrun");
        setStatus("Running " + page.command + ". Click into the screen to give it the mouse.");
    }
    if (page.times.ended === undefined && page.console.includes(ENDED)) {
        mark("ended");
        setStatus("CTLTEST has ended (a key was pressed). Run it again with the form below.");
    }
}

// Starts the page's one run of command.
function run(command) {
    page.command = command;
    mark("start");
    document.getElementById("command").textContent = command;
    setStatus("Starting DOSBox-X for " + command + "\u2026");
    Dos(document.getElementById("screen"), {
        dosboxConf: dosboxConf(command),
        initFs: [bundle],
        backend: "dosboxX",
        backendLocked: true,
        pathPrefix: new URL("emulators/", document.baseURI).href,
        noCloud: true,
        autoStart: true,
        kiosk: true,
        mouseCapture: true,
        // js-dos's middle sensitivity passes the browser's motion on unchanged.
        mouseSensitivity: 0.5,
        theme: "dark",
        onEvent: (event, ci) => {
            if (event === "ci-ready") {
                mark("ci");
                page.ci = ci;
                ci.events().onStdout(onConsole);
            }
        },
    });
}

// The run's options from the page's address (the form's last submission), each checked:
// -scale's two numbers within -1000 to 1000, the wheel one of the form's choices, anything
// else left at the default.  pause=1 (for the README's picture of QUILLRUN's start-up lines)
// launches a stand-in that waits for a key instead of CTLTEST.
function queryCommand() {
    const query = new URLSearchParams(location.search);
    const number = (name) => {
        const text = query.get(name);
        const value = text !== null && /^-?\d{1,4}$/.test(text) ? Number(text) : 100;
        return Math.abs(value) <= 1000 ? value : 100;
    };
    const x = number("x");
    const y = number("y");
    const choices = Array.from(document.getElementById("wheel").options, (o) => o.value);
    const wheel = choices.includes(query.get("wheel")) ? query.get("wheel") : "";
    document.getElementById("scale-x").value = x;
    document.getElementById("scale-y").value = y;
    document.getElementById("wheel").value = wheel;
    return commandLine(x, y, wheel, query.get("pause") === "1");
}

async function main() {
    const screen = document.getElementById("screen");
    screen.addEventListener("wheel", onWheel, { passive: false });
    for (const type of ["pointerdown", "pointerup", "pointermove"]) {
        screen.addEventListener(type, onPointer, { capture: true });
    }
    document.addEventListener("pointerlockchange", onLockChange);
    // js-dos takes every key from the window for DOS: what is typed into the form stays here.
    for (const type of ["keydown", "keyup"]) {
        document.getElementById("options").addEventListener(type, (e) => e.stopPropagation());
    }
    const command = queryCommand();
    const response = await fetch(BUNDLE);
    if (!response.ok) {
        throw new Error(BUNDLE + ": " + response.status + " " + response.statusText);
    }
    bundle = new Uint8Array(await response.arrayBuffer());
    run(command);
}

function failed(error) {
    page.error = String(error);
    setStatus("The page could not start DOS: " + page.error);
}

main().catch(failed);
