// The web face's cost, measured by hand (bench/web/run.sh), not a test:
// 1. a frame of the game in the page against the same frame in the native headless face,
//    both over the same 2000 frames of the demo's first room (after 1000 frames of
//    warming up, as the page's compiler needs them), the page by its clock between the
//    trace lines of those frames, the native face by the time of whole runs; each the
//    median of several runs. The page runs unpaced (BRANNOCH_FPS=1000000), as the
//    native face does, and both write the trace;
//    Also the CPU time of the page's main thread per frame (its clock counts waits for the
//    processor too, which a busy machine makes long);
// 2. the CPU the browser's renderer (and its GPU process) spends on an idle title screen,
//    and how often its picture changes; beside it, the floors: a bare page that only puts a
//    new 320 x 200 picture into a canvas of the same place at every animation frame, the
//    same on a 70 Hz timer, the same page asking for the animation frames alone, drawing
//    nothing, and a still page.
//   BRANNOCH_SITE, BRANNOCH_ENGINE (the native engine), NODE_PATH (playwright-core),
//   BENCH_HEADFUL (1: a browser window on $DISPLAY, e.g. under xvfb-run)
"use strict";

const { spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const SITE = process.env.BRANNOCH_SITE;
const ENGINE = process.env.BRANNOCH_ENGINE;
const WARM_UP = 1000;
const FRAMES = 2000;
const RUNS = 5;

function nativeSeconds(frames) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "brannoch-bench-"));
  fs.cpSync(path.join(SITE, "seed"), folder, { recursive: true });
  const start = process.hrtime.bigint();
  // Its trace written as the page's is, a line a frame.
  const run = spawnSync(ENGINE, [], {
    cwd: folder,
    env: { ...process.env, BRANNOCH_VIDEO: "headless", BRANNOCH_SEED: "1", BRANNOCH_MAX_FRAMES: String(frames),
           BRANNOCH_TRACE: path.join(folder, "trace.txt") },
  });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(folder, { recursive: true, force: true });
  if (run.status !== 0) throw new Error(`the native engine failed: ${run.stderr}`);
  return seconds;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Per frame: the run to the last measured frame less the run to the first, each the median
// of several runs (a start-up varies by more than 2000 frames take).
function nativeFrameMs() {
  const long = [];
  const short = [];
  for (let i = 0; i < 3 * RUNS; i++) {
    long.push(nativeSeconds(WARM_UP + FRAMES + 1));
    short.push(nativeSeconds(WARM_UP + 1));
  }
  return ((median(long) - median(short)) * 1000) / FRAMES;
}

// The CPU time (ms) a renderer's main thread has had, from its schedstat; null once it ended.
function mainThreadMs(pid) {
  try {
    return Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ")[0]) / 1e6;
  } catch (_) {
    return null;
  }
}

// A run of the game in a page of its own, unpaced, to the given frame: the trace lines'
// times, and the CPU its renderer's main thread had in all.
async function pageRun(browser, base, frames) {
  const before = new Set(browserProcesses().renderer);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${base}?program=engine&BRANNOCH_SEED=1&BRANNOCH_FPS=1000000&BRANNOCH_MAX_FRAMES=${frames}` +
                  "&BRANNOCH_TRACE=/dev/brannoch-trace");
  await page.waitForFunction(() => window.brannoch.state === "ended", null, { timeout: 300000, polling: 100 });
  const times = await page.evaluate(() => window.brannoch.traceTimes);
  const cpu = Math.max(...browserProcesses().renderer.filter((pid) => !before.has(pid)).map(mainThreadMs));
  await context.close();
  return { times, cpu };
}

// Per frame by the page's clock over the measured frames; and by its main thread's CPU, a
// long run less a short one (the start-up's CPU varies by more than 2000 frames take).
async function pageFrameMs(browser, base) {
  const clock = [];
  const long = [];
  const short = [];
  const longFrames = WARM_UP + 10 * FRAMES + 1;
  for (let i = 0; i < RUNS; i++) {
    const run = await pageRun(browser, base, longFrames);
    clock.push((run.times[WARM_UP + FRAMES] - run.times[WARM_UP]) / FRAMES);
    long.push(run.cpu);
    short.push((await pageRun(browser, base, WARM_UP + 1)).cpu);
  }
  return { clock: median(clock), cpu: (median(long) - median(short)) / (longFrames - WARM_UP - 1) };
}

// null for a process that has ended.
function cpuTicks(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
    return Number(fields[11]) + Number(fields[12]); // utime + stime
  } catch (_) {
    return null;
  }
}

function browserProcesses(rootPid) {
  const found = { renderer: [], gpu: [] };
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmd.includes("chromium")) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      if (!status.includes("\n")) continue;
      if (cmd.includes("--type=renderer")) found.renderer.push(pid);
      else if (cmd.includes("--type=gpu-process")) found.gpu.push(pid);
    } catch (_) {}
  }
  return found;
}

// The bare pages of the floors: the title's canvas given a new picture at every animation
// frame as the page draws it, or on a timer at the game's 70 frames a second (no animation
// frames asked for), or the animation frames alone with nothing drawn, or nothing at all.
const floorPage = (mode) => `<!doctype html><body style="margin:0;background:#111">
<canvas id="c" width="320" height="200" style="position:absolute;image-rendering:pixelated"></canvas>
<script>
const c = document.getElementById("c");
const ctx = c.getContext("2d", { alpha: false, desynchronized: true });
const image = new ImageData(320, 200);
const words = new Uint32Array(image.data.buffer);
window.brannoch = { frames: 0 };
function change() {
  for (let i = 0; i < 200; i++) words[(window.brannoch.frames * 7919 + i * 331) % words.length] ^= 0xffffff;
  window.brannoch.frames++;
}
const mode = "${mode}";
if (mode === "frames, drawn" || mode === "frames alone") {
  const frame = () => {
    change();
    if (mode === "frames, drawn") ctx.putImageData(image, 0, 0);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
} else if (mode === "timer, drawn") {
  setInterval(() => { change(); ctx.putImageData(image, 0, 0); }, 1000 / 70);
}
</script>`;

// floor: null for the page itself, else the floor page's mode.
async function idleTitleCpu(browser, base, floor = null) {
  let context = await browser.newContext();
  let page = await context.newPage({ viewport: { width: 1000, height: 800 } });
  await page.goto(base);
  await page.waitForFunction(() => window.brannoch.state === "running");
  if (floor !== null) {
    // In a page of its own: a document replaced in place keeps the old one's timers,
    // sound and program running.
    const place = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
    await context.close();
    context = await browser.newContext();
    page = await context.newPage({ viewport: { width: 1000, height: 800 } });
    await page.setContent(floorPage(floor));
    await page.evaluate((p) => Object.assign(document.getElementById("c").style, {
      left: `${p.x}px`, top: `${p.y}px`, width: `${p.width}px`, height: `${p.height}px` }), place);
  }
  await page.waitForTimeout(3000);
  const processes = browserProcesses();
  const seconds = 10;
  const before = {};
  for (const pid of [...processes.renderer, ...processes.gpu]) before[pid] = cpuTicks(pid);
  const framesBefore = await page.evaluate(() => window.brannoch.frames);
  await page.waitForTimeout(seconds * 1000);
  const hz = 100; // USER_HZ
  // Only processes there all along: those of the contexts before end meanwhile.
  const share = (pids) =>
    pids.reduce((sum, pid) => (before[pid] === null || cpuTicks(pid) === null ? sum : sum + cpuTicks(pid) - before[pid]), 0) / hz / seconds;
  const frames = (await page.evaluate(() => window.brannoch.frames)) - framesBefore;
  await context.close();
  return { renderer: share(processes.renderer), gpu: share(processes.gpu), frames };
}

(async () => {
  const server = spawn(process.execPath, [path.join(__dirname, "..", "..", "web", "serve.mjs"), SITE, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const base = await new Promise((resolve) =>
    server.stdout.on("data", (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve(found[0]);
    }),
  );
  // BENCH_HEADFUL=1 shows the browser in a window of the X server in $DISPLAY instead.
  const headless = process.env.BENCH_HEADFUL !== "1";
  const args = ["--autoplay-policy=no-user-gesture-required", "--mute-audio"];
  if (headless) args.push("--headless=new");
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args, headless });
  try {
    const native = nativeFrameMs();
    const web = await pageFrameMs(browser, base);
    console.log(`frame of the game, median of ${RUNS} runs of ${FRAMES} frames after ${WARM_UP}:`);
    console.log(`  native headless ${native.toFixed(4)} ms, in the page ${web.clock.toFixed(4)} ms: ${(web.clock / native).toFixed(2)} x`);
    console.log(`  CPU of the page's main thread ${web.cpu.toFixed(4)} ms a frame: ${(web.cpu / native).toFixed(2)} x`);
    const load = os.loadavg()[0].toFixed(1);
    const pages = [
      ["idle title screen", null],
      ["floor (a bare canvas, drawn at animation frames)", "frames, drawn"],
      ["floor (a bare canvas, drawn on a 70 Hz timer)", "timer, drawn"],
      ["floor (animation frames alone)", "frames alone"],
      ["floor (a still page)", "still"],
    ];
    for (const [what, floor] of pages) {
      const idle = await idleTitleCpu(browser, base, floor);
      console.log(`${what} over 10 s: renderer ${(idle.renderer * 100).toFixed(1)} % of a core, ` +
                  `GPU process ${(idle.gpu * 100).toFixed(1)} %, ${(idle.frames / 10).toFixed(0)} pictures a second`);
    }
    console.log(`(load average ${load} on ${os.cpus().length} processors)`);
  } finally {
    await browser.close();
    server.kill();
  }
})();
