// The browser page in headless Chromium: the page, served on 127.0.0.1 by web/serve.js, runs
// QUILLRUN -launch CTLTEST.COM; the test clicks into the screen (pointer lock), moves the mouse,
// presses its three buttons and turns its wheel through the browser's own input events, ends
// CTLTEST with a key and reads back through js-dos (the DOS console the page keeps) what
// CTLTEST received at every poll.  Then it runs it again from the page's form (which loads the
// page anew) with -scale and -nowheel and checks the scaled motion and that the wheel is gone.
// Every request the page makes must go to the page's own server.
//
//   node test_page.js PAGE_DIR OUT_DIR [--pictures DIR]
//
// On a failure the page's screenshot is kept in OUT_DIR.  --pictures also writes the README's
// pictures into DIR: the page (web-page.png), CTLTEST's screen in DOSBox-X (ctltest.png) and
// QUILLRUN's start-up lines (quillrun-start.png).  Exit status 0: passed, 1: failed.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("../../web/serve.js");

const CHROMIUM = process.env.QR_CHROMIUM || "/usr/bin/chromium";
// The CFG's scales are 65536 on both axes: Quillrun's factor is 65536 / 256.
const FACTOR = 256;
// Long enough for CTLTEST (18 polls a second) to see every state several times, even in an
// emulator slowed by a busy machine: two notches within one poll would count as one.
const HOLD_MS = 400;
const LIMIT_MS = 30000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// DOSBox-X's WebAssembly trapped (its crash, which now and then comes without a fault of
// ours): the page's error, and a promise that fails with it, which every wait races.
let crash = null;
let crashed = null;
let onCrash = () => {};

function watchCrash(page) {
    crash = null;
    crashed = new Promise((resolve, reject) => {
        onCrash = reject;
    });
    crashed.catch(() => {});
    page.on("pageerror", (error) => {
        if (crash === null && /unreachable|RuntimeError|signature mismatch/.test(error.message)) {
            crash = error.message;
            onCrash(new Error("DOSBox-X crashed: " + error.message));
        }
    });
}

function check(condition, message) {
    if (!condition) {
        throw new Error(message);
    }
}

// What CTLTEST reported at each poll, from its screen's text as the console received it:
// [{axes: [x, y], buttons}], the axes as the game gets them (already scaled).
function polls(consoleText) {
    const found = [];
    const pattern = /axes\[0\] = (-?\d+).*?axes\[1\] = (-?\d+)[^]*?buttonstate = ([0-9A-F]{8})/g;
    for (const m of consoleText.matchAll(pattern)) {
        found.push({ axes: [Number(m[1]), Number(m[2])], buttons: parseInt(m[3], 16) });
    }
    return found;
}

// Sums over the polls: the motion, the buttons ever held, and the wheel's notches (a press of
// button 8, up, or 9, down, that the poll before did not have).
function summary(list) {
    const moved = [0, 0];
    const notches = [0, 0];
    let held = 0;
    let last = 0;
    for (const poll of list) {
        moved[0] += poll.axes[0];
        moved[1] += poll.axes[1];
        held |= poll.buttons;
        const pressed = poll.buttons & ~last;
        notches[0] += (pressed >> 8) & 1;
        notches[1] += (pressed >> 9) & 1;
        last = poll.buttons;
    }
    return { moved, notches, held, count: list.length };
}

// The mouse's counts behind CTLTEST's summed axes, which must be whole multiples of factors;
// DOSBox-X's driver turns the browser's pixels into counts with a sensitivity curve of its own
// and keeps fractions, so a count may stray a little from the pixels sent, never in sign.
function countsOf(moved, factors, sent) {
    const counts = [0, 1].map((a) => moved[a] / factors[a]);
    for (const a of [0, 1]) {
        check(Number.isInteger(counts[a]), "axis " + a + ": " + moved[a] + " is no multiple of " +
              factors[a]);
        const slack = 2 + Math.abs(sent[a]) / 10;
        check(Math.sign(counts[a]) === Math.sign(sent[a]) &&
              Math.abs(counts[a] - sent[a]) <= slack,
              "axis " + a + ": " + counts[a] + " counts (" + moved[a] + " / " + factors[a] +
              ") for " + sent[a] + " pixels");
    }
    return counts;
}

async function waitPage(page, test, what, timeout) {
    try {
        await Promise.race([
            page.waitForFunction(test, { timeout: timeout || LIMIT_MS, polling: 50 }), crashed]);
    } catch (error) {
        const state = await page.evaluate(() => ({
            times: window.quillrunPage.times,
            error: window.quillrunPage.error,
            tail: window.quillrunPage.console.slice(-400),
        }));
        throw new Error("waiting for " + what + ": " + error.message + "\n" +
                        JSON.stringify(state));
    }
}

// Waits until CTLTEST runs (js-dos names the running program) after QUILLRUN's start-up.
async function waitCtltest(page) {
    await waitPage(page, () => window.quillrunPage.times.quillrun !== undefined,
                   "QUILLRUN's start-up lines");
    const deadline = Date.now() + LIMIT_MS;
    for (;;) {
        const program = await page.evaluate(() => window.quillrunPage.ci.getRunningProgram());
        if (/CTLTEST/i.test(program)) {
            return;
        }
        check(Date.now() < deadline, "CTLTEST never ran; the running program is " + program);
        await sleep(50);
    }
}

// Clicks into the middle of the DOS screen, which takes the mouse (pointer lock); returns
// the point.
async function clickIn(page) {
    const canvas = await page.$("#screen canvas");
    check(canvas !== null, "the page shows no DOS screen");
    const box = await canvas.boundingBox();
    const at = { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    await page.mouse.click(at.x, at.y);
    await waitPage(page, () => document.pointerLockElement !== null, "the pointer lock", 5000);
    return at;
}

// Moves the locked mouse by each [dx, dy] of steps in turn; returns the sum.
async function moveBy(page, at, steps) {
    const sum = [0, 0];
    for (const [dx, dy] of steps) {
        at.x += dx;
        at.y += dy;
        sum[0] += dx;
        sum[1] += dy;
        await page.mouse.move(at.x, at.y);
        await sleep(60);
    }
    await sleep(HOLD_MS);
    return sum;
}

// Ends CTLTEST with a key and returns what it received.
async function endCtltest(page) {
    await page.keyboard.press("KeyQ");
    await waitPage(page, () => window.quillrunPage.times.ended !== undefined,
                   "CTLTEST's end (Returned from CTLTEST.COM)");
    const text = await page.evaluate(() => window.quillrunPage.console);
    const list = polls(text);
    check(list.length > 0, "no poll of CTLTEST reached the console:\n" + text.slice(-800));
    return { text, result: summary(list) };
}

// The DOS screen (js-dos's copy of DOSBox-X's frame) as PNG bytes.
async function dosScreen(page) {
    const data = await page.evaluate(async () => {
        const image = await window.quillrunPage.ci.screenshot();
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        canvas.getContext("2d").putImageData(image, 0, 0);
        return canvas.toDataURL("image/png");
    });
    return Buffer.from(data.split(",")[1], "base64");
}

async function firstRun(page, pictures, report) {
    await waitCtltest(page);
    const at = await clickIn(page);
    const sent = await moveBy(page, at, [[12, -4], [9, 16], [-5, 7], [20, 3]]);
    const buttons = { left: 1, right: 2, middle: 4 };
    for (const button of Object.keys(buttons)) {
        await page.mouse.down({ button });
        await sleep(HOLD_MS);
        await page.mouse.up({ button });
        await sleep(HOLD_MS);
    }
    // Two notches up (towards the screen), one down, as a wheel's events come.
    for (const deltaY of [-100, -100, 100]) {
        await page.mouse.wheel({ deltaY });
        await sleep(HOLD_MS);
    }
    if (pictures) {
        // With the left button held, so that the pictures show a button with its function.
        await page.mouse.down({ button: "left" });
        await sleep(HOLD_MS);
        fs.writeFileSync(path.join(pictures, "ctltest.png"), await dosScreen(page));
        fs.writeFileSync(path.join(pictures, "web-page.png"), await page.screenshot());
        await page.mouse.up({ button: "left" });
        await sleep(HOLD_MS);
    }
    const notchesSent = await page.evaluate(() => window.quillrunPage.notchesSent);
    const { text, result } = await endCtltest(page);
    report.push("run 1: sent motion " + sent.join(",") + " px, left, right and middle button, " +
                "wheel notches up 2, down 1 (as keys: " + notchesSent.join(",") + "); CTLTEST " +
                "saw over " + result.count + " polls: moved " + result.moved.join(",") +
                ", buttons held " + result.held.toString(16) + ", notches " +
                result.notches.join(","));
    check(text.includes("Mouse wheel: up Previous_Weapon, down Next_Weapon"),
          "QUILLRUN found no wheel: " + text.slice(0, 1200));
    const counts = countsOf(result.moved, [FACTOR, FACTOR], sent);
    // Buttons 0-2 and the wheel's 8 and 9, and nothing else.
    check(result.held === 0x307, "CTLTEST's buttons " + result.held.toString(16) + " are not 307");
    check(result.notches[0] === 2 && result.notches[1] === 1,
          "CTLTEST's notches " + result.notches + " are not 2 up, 1 down");
    // Each button alone, with its function from DUKE3D.CFG.
    for (const held of ["(left: Fire)", "(right: Strafe)", "(middle: Jump)"]) {
        check(text.includes("buttonstate = 0000000" + buttons[held.slice(1).split(":")[0]] + " " +
                            held), "CTLTEST never showed " + held);
    }
}

// The page's form: -scale 50,-100 and -nowheel, then Run again.
async function secondRun(page, report) {
    await page.evaluate(() => document.exitPointerLock());
    await waitPage(page, () => document.pointerLockElement === null, "the pointer's release");
    for (const [id, value] of [["#scale-x", "50"], ["#scale-y", "-100"]]) {
        await page.click(id, { clickCount: 3 });
        await page.type(id, value);
    }
    await page.select("#wheel", "-nowheel");
    await Promise.all([page.waitForNavigation({ timeout: LIMIT_MS }), page.click("#run")]);
    await waitPage(page, () => window.quillrunPage.command !== "", "the second run's command");
    const command = await page.evaluate(() => window.quillrunPage.command);
    check(command === "QUILLRUN -scale 50,-100 -nowheel -launch CTLTEST.COM",
          "the form made the command " + command);
    await waitCtltest(page);
    const at = await clickIn(page);
    const sent = await moveBy(page, at, [[10, 4], [16, -12], [4, -14]]);
    await page.mouse.wheel({ deltaY: 100 });
    await sleep(HOLD_MS);
    const { text, result } = await endCtltest(page);
    report.push("run 2 (" + command + "): sent motion " + sent.join(",") + " px and a notch " +
                "down; CTLTEST saw moved " + result.moved.join(",") + ", buttons held " +
                result.held.toString(16));
    countsOf(result.moved, [FACTOR / 2, -FACTOR], sent);
    check(result.held === 0, "with -nowheel the wheel still reached CTLTEST: " + result.held);
    check(text.includes("Wheel   none"), "CTLTEST still shows a wheel row with -nowheel");
}

// QUILLRUN's start-up lines on the DOS screen, before a stand-in game that waits for a key.
async function startPicture(page, origin, pictures) {
    await page.goto(origin + "/?pause=1", { waitUntil: "load" });
    await waitPage(page, () => window.quillrunPage.console.includes("-control"),
                   "QUILLRUN's lines before the stand-in");
    await sleep(500);
    fs.writeFileSync(path.join(pictures, "quillrun-start.png"), await dosScreen(page));
}

async function main() {
    const args = process.argv.slice(2);
    const pictureAt = args.indexOf("--pictures");
    const pictures = pictureAt >= 0 ? args.splice(pictureAt, 2)[1] : null;
    const [pageDir, outDir] = args;
    if (!pageDir || !outDir) {
        process.stderr.write("usage: node test_page.js PAGE_DIR OUT_DIR [--pictures DIR]\n");
        return 2;
    }
    fs.mkdirSync(outDir, { recursive: true });
    if (pictures) {
        fs.mkdirSync(pictures, { recursive: true });
    }
    const server = await serve(pageDir, 0);
    const origin = "http://127.0.0.1:" + server.address().port;
    const profile = fs.mkdtempSync(path.join(outDir, "chromium-"));
    const browser = await puppeteer.launch({
        executablePath: CHROMIUM,
        headless: true,
        userDataDir: profile,
        args: ["--no-sandbox", "--no-first-run", "--no-default-browser-check",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--mute-audio", "--enable-unsafe-swiftshader",
               // A container's small /dev/shm would make the renderer crash.
               "--disable-dev-shm-usage"],
    });
    try {
        let status = await session(browser, origin, outDir, pictures);
        if (status !== 0 && crash !== null) {
            process.stdout.write("DOSBox-X crashed (" + crash + "): the session once more\n");
            status = await session(browser, origin, outDir, pictures);
        }
        return status;
    } finally {
        await browser.close().catch(() => {});
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// One session of the page in a new tab: both runs (and the pictures); 0 when it passed.
async function session(browser, origin, outDir, pictures) {
    const report = [];
    const foreign = [];
    const failedLoads = [];
    let page = null;
    const started = Date.now();
    try {
        page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 720 });
        watchCrash(page);
        page.on("request", (request) => {
            const url = request.url();
            if (!url.startsWith(origin + "/") && !/^(blob|data):/.test(url)) {
                foreign.push(url);
            }
        });
        page.on("response", (response) => {
            if (response.status() >= 400) {
                failedLoads.push(response.status() + " " + response.url());
            }
        });
        page.on("pageerror", (error) => report.push("page error: " + error.message));
        await page.goto(origin + "/", { waitUntil: "load" });
        await firstRun(page, pictures, report);
        const times = await page.evaluate(() => window.quillrunPage.times);
        report.splice(0, 0, "start-up in the browser: js-dos ready " + times.ci + " ms, " +
                      "QUILLRUN's lines " + times.quillrun + " ms after the page's start");
        await secondRun(page, report);
        if (pictures) {
            await startPicture(page, origin, pictures);
        }
        check(foreign.length === 0, "requests to other servers: " + foreign.join(" "));
        check(failedLoads.length === 0, "failed loads: " + failedLoads.join(" "));
        report.push("passed in " + (Date.now() - started) + " ms");
        process.stdout.write(report.join("\n") + "\n");
        return 0;
    } catch (error) {
        process.stdout.write(report.join("\n") + "\n");
        if (page !== null) {
            const shot = path.join(outDir, "web-failure.png");
            await page.screenshot({ path: shot }).catch(() => {});
            process.stdout.write("screenshot: " + shot + "\n");
        }
        process.stdout.write("FAILED: " + (error.stack || error) + "\n");
        return 1;
    } finally {
        if (page !== null) {
            await page.close().catch(() => {});
        }
    }
}

main().then((status) => process.exit(status), (error) => {
    process.stdout.write("FAILED: " + (error.stack || error) + "\n");
    process.exit(1);
});
