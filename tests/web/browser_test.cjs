// The web build in the system's Chromium, headless, against the site served on the loopback
// address: what a player meets, from the title screen through a game and back, and the
// editor. One browser for every check; each scenario has a profile of its own, so its game
// folder starts as the demo's. Run by tests/web/run.sh (CTest), which builds the site.
//   BRANNOCH_SITE     the built site (build/web/site)
//   BRANNOCH_QVINTRO  the native QVintro, whose headless screenshots the page is held to
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const SITE = process.env.BRANNOCH_SITE;
const QVINTRO = process.env.BRANNOCH_QVINTRO;
const SERVER = path.join(__dirname, "..", "..", "web", "serve.mjs");
// A page that stops answering fails its test instead of holding the suite.
const SCENARIO = { timeout: 180000 };

let server;
let base;
let browser;

function chromiumPath() {
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH");
}

before(async () => {
  assert.ok(SITE && fs.existsSync(path.join(SITE, "index.html")), `no site built at ${SITE}`);
  server = spawn(process.execPath, [SERVER, SITE, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  base = await new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
  const args = ["--headless=new", "--autoplay-policy=no-user-gesture-required", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath: chromiumPath(), args, headless: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  for (const folder of madeFolders) fs.rmSync(folder, { recursive: true, force: true });
});

// A page of its own profile (its own IndexedDB), the query naming the run's variables.
async function openPage(context, query = "") {
  const page = await context.newPage({ viewport: { width: 1000, height: 800 } });
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.goto(base + query);
  return page;
}

const until = (page, fn, arg, timeout = 20000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });

// A key held until the program has taken it and polled twice more, so a program that
// reads held keys between its polls sees it, however busy the machine.
async function tap(page, key) {
  const taken = await page.evaluate(() => window.brannoch.eventsTaken);
  await page.keyboard.down(key);
  await until(page, (n) => window.brannoch.eventsTaken > n || window.brannoch.state !== "running", taken);
  const polls = await page.evaluate(() => window.brannoch.polls);
  await until(page, (n) => window.brannoch.polls >= n + 2 || window.brannoch.state !== "running", polls);
  await page.keyboard.up(key);
}

async function typeSlowly(page, text) {
  for (const key of text) await tap(page, key);
}

// Every folder made for the run, removed at its end so repeated runs do not fill the disk.
const madeFolders = [];
function tempDir() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "brannoch-web-"));
  madeFolders.push(folder);
  return folder;
}

// The native intro's screenshot of one frame, headless, in a copy of a game folder.
function headlessShot(folder, frame, seed) {
  const shots = tempDir();
  const run = spawnSync(QVINTRO, [], {
    cwd: folder,
    env: { ...process.env, BRANNOCH_VIDEO: "headless", BRANNOCH_SEED: String(seed), BRANNOCH_SHOTS: shots,
           BRANNOCH_SHOT_AT: String(frame), BRANNOCH_MAX_FRAMES: String(frame) },
    encoding: "utf8",
  });
  assert.equal(run.status, 0, run.stderr);
  const file = path.join(shots, `1-intro-${frame}.png`);
  assert.ok(fs.existsSync(file), `no screenshot ${file}`);
  return fs.readFileSync(file).toString("base64");
}

// How much of a 320 x 200 picture the page shows on the screen, as the browser drew it
// (stretched to 4:3): each of its pixels is sampled in a screenshot at the centre of where
// it went. { matching, colours } of the picture, and the shape it was shown in.
async function compareWithScreen(page, pngBase64) {
  const place = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
  const shown = (await page.screenshot({ clip: place })).toString("base64");
  const seen = await page.evaluate(async ([wantB64, gotB64]) => {
    const pixelsOf = async (b64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${b64}`;
      await image.decode();
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const cx = c.getContext("2d");
      cx.drawImage(image, 0, 0);
      return { width: c.width, height: c.height, data: cx.getImageData(0, 0, c.width, c.height).data };
    };
    const want = await pixelsOf(wantB64);
    const got = await pixelsOf(gotB64);
    let matching = 0;
    const colours = new Set();
    for (let y = 0; y < want.height; y++)
      for (let x = 0; x < want.width; x++) {
        const sx = Math.floor(((x + 0.5) * got.width) / want.width);
        const sy = Math.floor(((y + 0.5) * got.height) / want.height);
        const a = (y * want.width + x) * 4;
        const b = (sy * got.width + sx) * 4;
        colours.add((want.data[a] << 16) | (want.data[a + 1] << 8) | want.data[a + 2]);
        if ([0, 1, 2].every((k) => Math.abs(want.data[a + k] - got.data[b + k]) <= 6)) matching++;
      }
    return { matching: matching / (want.width * want.height), colours: colours.size };
  }, [pngBase64, shown]);
  return { ...seen, aspect: place.width / place.height };
}

// The demo level's file, and where its player starts with what ("x,y,energy,cash"): its
// third line.
const demoLevel = () => fs.readFileSync(path.join(SITE, "seed", "level.dat"), "latin1");
const demoStart = () => demoLevel().split("\r\n")[2];

// A zip of a level for the page, from [name, latin-1 text] pairs.
const loadLevelZip = (page, files) =>
  page.evaluate(async (list) => {
    const entries = list.map(([name, text]) => ({ name, data: new Uint8Array([...text].map((c) => c.charCodeAt(0))) }));
    return window.brannoch.loadLevelZip(await BrannochZip.makeZip(entries));
  }, files);

async function endedAtFrameLimit(page) {
  await until(page, () => window.brannoch.state === "ended");
  // The ended program's note would cover part of the picture.
  await page.addStyleTag({ content: "#ended { display: none !important; }" });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test("the title screen appears as the headless face draws it, and its music sounds", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const frame = 60;
    const page = await openPage(context, `?BRANNOCH_SEED=7&BRANNOCH_MAX_FRAMES=${frame}`);
    await endedAtFrameLimit(page);
    const seed = tempDir();
    fs.cpSync(path.join(SITE, "seed"), seed, { recursive: true });
    const shot = headlessShot(seed, frame, 7);
    const seen = await compareWithScreen(page, shot);
    assert.ok(seen.colours > 16, `the headless title has ${seen.colours} colours: nothing to compare`);
    assert.ok(seen.matching > 0.98, `only ${(seen.matching * 100).toFixed(1)}% of the title matches`);
    assert.ok(Math.abs(seen.aspect - 4 / 3) < 0.01, `the picture is shown ${seen.aspect.toFixed(3)} : 1, not 4 : 3`);
    // A frame later the stars have moved: the comparison tells frames apart.
    const later = await compareWithScreen(page, headlessShot(seed, frame + 30, 7));
    assert.ok(later.matching < seen.matching, "another frame matched as well");

    // Without the frame limit the title plays its song: the rendered file, through the mixer.
    await page.goto(`${base}?BRANNOCH_SEED=7`);
    await until(page, () => window.brannoch.music.key !== null);
    const key = await page.evaluate(() => window.brannoch.music.key);
    assert.ok(fs.existsSync(path.join(SITE, "music", `${key}.ogg`)), `${key} was not rendered`);
    await until(page, () => window.brannoch.soundLevel() > 0.003, null, 10000);
    assert.match(await page.title(), /^Brannoch - QVintro/);
  } finally {
    await context.close();
  }
});

test("P starts the game, the keys move the player into the next room, Q and y end it", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?BRANNOCH_SEED=1&BRANNOCH_TRACE=/dev/brannoch-trace");
    await until(page, () => window.brannoch.state === "running" && window.brannoch.frames > 10);
    await tap(page, "p");
    await until(page, () => window.brannoch.program === "engine" && window.brannoch.trace.length > 5);
    const first = await page.evaluate(() => window.brannoch.trace[0]);
    const [x, y] = demoStart().split(",");
    assert.match(first, new RegExp(`^frame=1 room=1,1 x=${x} y=${y} `));

    await page.keyboard.down("ArrowRight");
    await until(page, () => / room=2,1 /.test(window.brannoch.trace.at(-1)), null, 20000);
    await page.keyboard.up("ArrowRight");
    const walked = await page.evaluate(() => window.brannoch.trace.filter((l) => / room=1,1 /.test(l)).map((l) => +/ x=(\d+)/.exec(l)[1]));
    assert.ok(walked.at(-1) > 200, `the player walked only to x=${walked.at(-1)}`);

    await tap(page, "q");
    await tap(page, "y");
    await tap(page, "Enter");
    await until(page, () => window.brannoch.state === "ended");
    assert.equal(await page.title(), "Brannoch");
  } finally {
    await context.close();
  }
});

test("a game over comes back to the title, and after a reload the ticker shows the new score", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?BRANNOCH_SEED=3&BRANNOCH_TRACE=/dev/brannoch-trace");
    await until(page, () => window.brannoch.state === "running" && window.brannoch.frames > 10);
    // A table of small scores comes with the level, so the cash of the first two rooms
    // (what walking right takes) earns a place.
    const table = ["10", ...[190, 180, 170, 160, 150, 140, 130, 120, 110, 100].map((score, i) => `"Low ${i + 1}",${score}`)];
    const loaded = await loadLevelZip(page, [["level.dat", demoLevel()], ["hiscore.dat", `${table.join("\r\n")}\r\n`]]);
    assert.equal(loaded.ok, true, loaded.problems.join("\n"));
    await until(page, () => window.brannoch.program === "QVintro" && window.brannoch.state === "running" && window.brannoch.frames > 10);
    await tap(page, "p");
    await until(page, () => window.brannoch.program === "engine" && window.brannoch.trace.length > 5);
    // Cash enough for a place, then shots until the energy is gone.
    await page.keyboard.down("ArrowRight");
    await until(page, () => +/ cash=(\d+)/.exec(window.brannoch.trace.at(-1))[1] >= 200);
    await page.keyboard.up("ArrowRight");
    await page.keyboard.down("Space");
    await until(page, () => / energy=-/.test(window.brannoch.trace.at(-1)), null, 60000);
    await page.keyboard.up("Space");
    const cash = await page.evaluate(() => +/ cash=(\d+)/.exec(window.brannoch.trace.at(-1))[1]);
    // Typed straight away, as an eager player would, while the game over still shows.
    await typeSlowly(page, "Webby");
    await tap(page, "Enter");
    await until(page, () => window.brannoch.program === "QVintro" && window.brannoch.state === "running", null, 30000);

    // The folder as the next start finds it, for the headless intro to draw the same frame.
    const folder = tempDir();
    for (const file of await page.evaluate(() => window.brannoch.folderSnapshot())) {
      fs.mkdirSync(path.dirname(path.join(folder, file.name)), { recursive: true });
      fs.writeFileSync(path.join(folder, file.name), Buffer.from(file.data, "base64"));
    }
    const kept = fs.readFileSync(path.join(folder, "hiscore.dat"), "latin1");
    assert.ok(kept.includes(`"Webby",${cash}`), `hiscore.dat:\n${kept}`);

    // The ticker starts at the lowest place: at this frame it shows place 10, the new score.
    const frame = 700;
    await page.goto(`${base}?BRANNOCH_SEED=5&BRANNOCH_MAX_FRAMES=${frame}`);
    await endedAtFrameLimit(page);
    const withScore = await compareWithScreen(page, headlessShot(folder, frame, 5));
    assert.ok(withScore.matching > 0.98, `only ${(withScore.matching * 100).toFixed(1)}% matches the new table`);
    const demo = tempDir();
    fs.cpSync(path.join(SITE, "seed"), demo, { recursive: true });
    const withoutScore = await compareWithScreen(page, headlessShot(demo, frame, 5));
    assert.ok(withoutScore.matching < withScore.matching, "the demo's table looks the same at that frame");
  } finally {
    await context.close();
  }
});

test("the editor opens, places a block and saves the room into the folder", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?program=room");
    await until(page, () => window.brannoch.program === "room" && window.brannoch.state === "running");
    // A picture of every kind (the second block), the edit menu, a block moved down twice
    // and fixed, back to the main menu, save, quit.
    for (const keys of ["6", " ", "Enter", " ", "Enter", " ", "Enter", " ", "Enter", " ", "Enter",
                        "1", "2", "2", "2", "Enter", "Escape", "0", "2", "0"])
      await tap(page, keys);
    await until(page, () => window.brannoch.state === "ended");
    const room = Buffer.from(await page.evaluate(async () => Array.from((await window.brannoch.readGameFile("test.dat")) || [])));
    const text = room.toString("latin1");
    assert.match(text, /"\[blocks\]"\r\n1\r\n"[^"]+",1\r\n1\r\n\d+,\d+,1\r\n/, text);
    // Kept in the browser: a new visit finds it.
    await page.reload();
    await until(page, () => window.brannoch.state === "running");
    const again = await page.evaluate(async () => ((await window.brannoch.readGameFile("test.dat")) || []).length);
    assert.equal(again, room.length);
  } finally {
    await context.close();
  }
});

test("the title hands over to the readme viewer and the settings program, and each hands back", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?BRANNOCH_SEED=1");
    const titleRunning = () => until(page, () => window.brannoch.program === "QVintro" && window.brannoch.state === "running" && window.brannoch.frames > 10);
    await titleRunning();
    for (const [key, program] of [["r", "readme"], ["c", "config"]]) {
      await tap(page, key);
      await until(page, (name) => window.brannoch.program === name && window.brannoch.state === "running" && window.brannoch.frames > 0, program);
      await tap(page, "Escape");
      await titleRunning();
    }
    assert.deepEqual(await page.evaluate(() => window.brannoch.programs), ["QVintro", "readme", "QVintro", "config", "QVintro"]);
  } finally {
    await context.close();
  }
});

test("the editor's try-out plays the room in the game, which hands it back to the editor", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?program=room&BRANNOCH_TRACE=/dev/brannoch-trace&BRANNOCH_TITLE=/dev/brannoch-title");
    await until(page, () => window.brannoch.program === "room" && window.brannoch.state === "running");
    // A picture of every kind, then "6. Try" with the player where the level starts.
    for (const key of [" ", "Enter", " ", "Enter", " ", "Enter", " ", "Enter", " ", "Enter", "6", "Enter"]) await tap(page, key);
    await until(page, () => window.brannoch.program === "engine" && window.brannoch.trace.length > 5);
    const [x, y] = demoStart().split(",");
    assert.match(await page.evaluate(() => window.brannoch.trace[0]), new RegExp(`^frame=1 room=1,1 x=${x} y=${y} `));
    for (const key of ["q", "y", "Enter"]) await tap(page, key);
    await until(page, () => window.brannoch.program === "room" && window.brannoch.titles.some((l) => l.includes("back from trying")));
    const back = await page.evaluate(() => window.brannoch.titles.find((l) => l.includes("back from trying")));
    assert.match(back, /back from trying test\.dat \(quit in room 1,1, energy \d+, cash 0\)/);
    await tap(page, "0");
    await until(page, () => window.brannoch.state === "ended");
    assert.deepEqual(await page.evaluate(() => window.brannoch.programs), ["room", "engine", "room"]);
    // The hand-over's files are gone with it.
    for (const name of ["temp/tryout", "temp/tryback"])
      assert.equal(await page.evaluate(async (n) => (await window.brannoch.readGameFile(n)) === null, name), true, name);
  } finally {
    await context.close();
  }
});

// The title rewrites hiscore.dat as it starts, safely: a pending file, its fsync, a rename.
// IndexedDB must only ever get the whole file, whatever the page does meanwhile; and a
// folder that cannot be opened is said at once rather than waited on.
test("the game folder in the browser keeps only whole files, and one that cannot be opened fails at once", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    await context.addInitScript(() => {
      window.storedNames = [];
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        window.storedNames.push(String(key));
        return put.call(this, value, key);
      };
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        if (window.refuseFolders) throw new DOMException("refused by the test", "UnknownError");
        return open.apply(this, args);
      };
    });
    const page = await openPage(context);
    await until(page, () => window.brannoch.state === "running");
    // The page reads the folder while the title is writing its table.
    const names = await page.evaluate(async () => (await BrannochZip.readZip(await (await window.brannoch.downloadFolder()).arrayBuffer())).map((f) => f.name));
    // Stored by the seed, then as the title wrote it.
    await until(page, () => window.storedNames.filter((n) => n === "/game/hiscore.dat").length >= 2);
    const stored = await page.evaluate(() => window.storedNames);
    assert.deepEqual(stored.filter((n) => /\.part$/i.test(n)), [], "a pending file reached IndexedDB");
    assert.deepEqual(names.filter((n) => /\.part$/i.test(n)), [], "a pending file went into the zip");

    await page.evaluate(() => (window.refuseFolders = true));
    const refused = await page.evaluate(() => window.brannoch.downloadFolder().then(() => "downloaded", (error) => error.message));
    assert.match(refused, /game folder cannot be opened.*refused by the test/);
  } finally {
    await context.close();
  }
});

test("the folder goes out as a zip, and a level comes in as one only when the checker passes it", SCENARIO, async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?BRANNOCH_TRACE=/dev/brannoch-trace");
    await until(page, () => window.brannoch.state === "running");
    page.on("download", (download) => download.cancel());
    const out = await page.evaluate(async () => {
      const files = await BrannochZip.readZip(await (await window.brannoch.downloadFolder()).arrayBuffer());
      return files.map((f) => `${f.name}:${f.data.length}`);
    });
    const seed = fs.readFileSync(path.join(SITE, "seed", "files.txt"), "utf8").trim().split("\n");
    assert.deepEqual(out.map((f) => f.split(":")[0]).sort(), [...seed].sort());
    const levelSize = fs.statSync(path.join(SITE, "seed", "level.dat")).size;
    assert.ok(out.includes(`level.dat:${levelSize}`), "level.dat comes out whole");

    const level = demoLevel();
    const load = (files) => loadLevelZip(page, files);
    const cases = [
      { files: [["../castle.dat", level]], why: /outside the game folder/ },
      { files: [["C:/castle.dat", level]], why: /outside the game folder/ },
      { files: [["castle/rooms/readme.txt", "no level here"]], why: /no level description/ },
      { files: [["castle.dat", level.replace("\r\n1,1\r\n", "\r\n4,1\r\n")]], why: /first room is not on the map/ },
    ];
    for (const { files, why } of cases) {
      const result = await load(files);
      assert.equal(result.ok, false, files[0][0]);
      assert.match(result.problems.join("\n"), why, files[0][0]);
    }
    assert.equal(await page.evaluate(async () => (await window.brannoch.readGameFile("castle.dat")) === null), true,
                 "a refused level leaves nothing in the folder");

    // A sound one, in a folder of its own inside the zip: laid over the game folder, and the
    // title starts with it as the next game's level.
    const sound = await load([["castle/", ""], ["castle/castle.dat", level.replace(`\r\n${demoStart()}\r\n`, `\r\n${demoStart().replace(/,\d+,(\d+)$/, ",99,$1")}\r\n`)]]);
    assert.deepEqual(sound, { ok: true, problems: [], level: "castle.dat" });
    await until(page, () => window.brannoch.program === "QVintro" && window.brannoch.state === "running");
    await tap(page, "p");
    await until(page, () => window.brannoch.program === "engine" && window.brannoch.trace.length > 0);
    assert.match(await page.evaluate(() => window.brannoch.trace[0]), / energy=99 /);
  } finally {
    await context.close();
  }
});
