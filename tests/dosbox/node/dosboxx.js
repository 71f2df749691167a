// Runs one DOSBox-X session headless under Node (the npm package `emulators`, js-dos's
// WebAssembly build) over a scratch folder that harness.py prepared, and writes back what DOS
// left on C:.
//
//   node dosboxx.js SCRATCH MARKER [PLAN]
//
// SCRATCH holds dosbox.conf (its autoexec mounts the folder c as C: and echoes MARKER last),
// the folder c and the floppy images.  Every file goes into the emulator's own file system; the
// session ends when the console shows MARKER on a line of its own (DOSBox-X's `exit` does not
// end it), and then the new folder SCRATCH/result holds what C: holds.
//
// PLAN, a JSON file, is a player at the emulator's own mouse and keyboard while a game runs:
// {"every": 100, "motion": [DX, DY], "buttons": [0], "key": 88} moves the mouse by DX, DY
// every `every` ms and holds the buttons (js-dos's numbers) while the screen is in a graphics
// mode, once the DOS text mode has been seen (then the buttons are let go), and taps the key
// (js-dos's code) once a second throughout.
//
// Exit status: 0 when the session ran to the marker, 3 when the emulator crashed (its
// WebAssembly trapped; the message is on stderr), 1 on another fault, 2 on a bad call.  The
// caller enforces the time limit.
"use strict";

const fs = require("fs");
const path = require("path");

const CRASHED = 3;

// Every file below dir, as {path, contents} with paths relative to base and "/" between.
function filesBelow(base, dir, out) {
    for (const entry of fs.readdirSync(path.join(base, dir), { withFileTypes: true })) {
        const rel = dir ? dir + "/" + entry.name : entry.name;
        if (entry.isDirectory()) {
            filesBelow(base, rel, out);
        } else if (entry.isFile()) {
            out.push({ path: rel, contents: new Uint8Array(fs.readFileSync(path.join(base, rel))) });
        }
    }
    return out;
}

// Copies the emulator's folder node (from fsTree) at emuPath into the new host folder hostDir.
async function copyOut(ci, node, emuPath, hostDir) {
    fs.mkdirSync(hostDir);
    for (const child of node.nodes || []) {
        const childEmu = emuPath + "/" + child.name;
        const childHost = path.join(hostDir, child.name);
        if (child.nodes !== null && child.nodes !== undefined) {
            await copyOut(ci, child, childEmu, childHost);
        } else {
            fs.writeFileSync(childHost, await ci.fsReadFile(childEmu));
        }
    }
}

// A trap of the emulator's WebAssembly is its crash (status CRASHED); anything else is a fault
// of this script or of its caller.
function failed(error) {
    const text = String((error && error.stack) || error);
    if (error instanceof WebAssembly.RuntimeError) {
        process.stderr.write("DOSBox-X crashed: " + text + "\n");
        process.exit(CRASHED);
    }
    process.stderr.write("dosboxx.js: " + text + "\n");
    process.exit(1);
}

// Plays plan (see above) into ci while the game's graphics mode is on.
function play(ci, plan) {
    let playing = false;
    let seenText = false;
    let ticks = 0;
    ci.events().onFrameSize((width, height) => {
        // DOSBox-X shows the DOS text mode as 720 x 400; a game's graphics are anything else
        // once the text mode has been seen.
        const text = width === 720 && height === 400;
        seenText = seenText || text;
        const now = seenText && !text;
        if (now !== playing) {
            playing = now;
            for (const button of plan.buttons || []) {
                ci.sendMouseButton(button, now);
            }
        }
    });
    setInterval(() => {
        if (playing && plan.motion) {
            ci.sendMouseRelativeMotion(plan.motion[0], plan.motion[1]);
        }
        ticks += 1;
        if (plan.key !== undefined && ticks % Math.max(1, Math.round(1000 / plan.every)) === 0) {
            ci.sendKeyEvent(plan.key, true);
            setTimeout(() => ci.sendKeyEvent(plan.key, false), 50);
        }
    }, plan.every);
}

async function main() {
    const [scratch, marker, planFile] = process.argv.slice(2);
    if (!scratch || !marker) {
        process.stderr.write("usage: node dosboxx.js SCRATCH MARKER\n");
        process.exit(2);
    }
    // The crash at a program's end surfaces as an exception outside any promise of ours.
    process.on("uncaughtException", failed);
    process.on("unhandledRejection", failed);
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";

    const init = [fs.readFileSync(path.join(scratch, "dosbox.conf"), "latin1")];
    for (const file of filesBelow(scratch, "", [])) {
        if (file.path !== "dosbox.conf") {
            init.push(file);
        }
    }
    const ci = await emulators.dosboxXNode(init);
    if (planFile) {
        play(ci, JSON.parse(fs.readFileSync(planFile, "utf8")));
    }
    let console_ = "";
    let ending = false;
    ci.events().onExit(() => {
        if (!ending) {
            failed(new Error("DOSBox-X ended before the session's last line"));
        }
    });
    ci.events().onStdout(async (text) => {
        console_ += text;
        if (ending || !console_.split(/\r?\n/).includes(marker)) {
            return;
        }
        ending = true;
        const tree = await ci.fsTree();
        const drive = (tree.nodes || []).find((n) => n.name === "c");
        await copyOut(ci, drive || { nodes: [] }, "c", path.join(scratch, "result"));
        process.stdout.write(console_);
        process.exit(0);
    });
}

main().catch(failed);
