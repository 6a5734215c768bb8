// The page around the programs: it starts one program at a time in this tab, hands it the
// game folder (kept in IndexedDB), its screen, keys, pads and sound, and starts the next
// program when one replaces itself, as DOS would. window.brannoch is its face to scripts.
"use strict";

(() => {
  const MODULE_FACTORIES = {
    QVintro: "Brannoch_QVintro", engine: "Brannoch_engine", room: "Brannoch_room",
    readme: "Brannoch_readme", config: "Brannoch_config",
  };
  // A program file of the game folder names the module it starts ("data.dat" holds this
  // line and "engine"); any other file is no program here.
  const PROGRAM_MARK = "BRANNOCH WEB PROGRAM ";
  const GAME = "/game";
  const SEEDED_MARK = ".brannoch-seeded";
  const SYNC_INTERVAL_MS = 3000;
  // What the programs print about themselves reaches these devices when the run's
  // variables name them (BRANNOCH_TRACE=/dev/brannoch-trace, ...).
  const DEVICES = { "brannoch-trace": "trace", "brannoch-title": "titles", "brannoch-log": "log" };

  // Page events the web face reads (platform/web/web_host.h has the same numbers).
  const EVENT = { KEY_DOWN: 1, KEY_UP: 2, TEXT: 3, SCREENSHOT: 4, FOCUS: 5, PAD_BUTTON: 6, PAD_STICK: 7, PAD_GONE: 8, PAUSE_KEY: 9 };
  const pack = (kind, code = 0, flags = 0) => kind | (code << 8) | (flags << 24);

  const $ = (id) => document.getElementById(id);
  const api = {
    state: "loading", program: null, programs: [], frames: 0, trace: [], titles: [], log: [], output: [],
    shots: [], messages: [],
    traceTimes: [], // when each trace line came, on the page's clock
    eventsTaken: 0, polls: 0, // what the programs took of the page's events, and their polls
    music: { key: null, starts: 0 }, // the song playing (its rendered file's name) and the plays asked for
  };
  window.brannoch = api;

  function say(text, kind = "info") {
    api.messages.push(text);
    const box = $("message");
    box.textContent = text;
    box.dataset.kind = kind;
  }

  function setState(state) {
    api.state = state;
    document.body.dataset.state = state;
    window.dispatchEvent(new CustomEvent("brannoch:state", { detail: state }));
  }

  // ---- the screen: a 320 x 200 (or 640 x 200 text) picture in a canvas of that size,
  // stretched by the page to the largest 4:3 rectangle, its pixels kept sharp ---------------
  const screen = {
    canvas: $("screen"),
    stage: $("stage"),
    image: null,
    due: null, // a program's new picture, drawn at the next animation frame
    aspect: 4 / 3,

    pictureChanged(run, face, width, height) {
      this.due = { run, face, width, height };
      frames.want();
    },

    // The program's kept picture into the canvas, when it has a new one: straight from the
    // module's memory, where the face expands it.
    draw() {
      const due = this.due;
      this.due = null;
      if (!due || due.run !== current || due.run.dead) return;
      const { width, height } = due;
      const m = due.run.module;
      const at = m._webPicture(due.face);
      const image = this.image;
      if (!image || image.data.buffer !== m.HEAPU8.buffer || image.data.byteOffset !== at || image.width !== width || image.height !== height) {
        if (this.canvas.width !== width || this.canvas.height !== height) {
          this.canvas.width = width;
          this.canvas.height = height;
        }
        this.image = new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, at, width * height * 4), width, height);
      }
      // Opaque: the browser need not blend it with the page behind; and unsynchronised with
      // the page's own painting, so a new picture costs the page no frame of its own (a
      // fifth less of the renderer's time on the title screen).
      this.canvas.getContext("2d", { alpha: false, desynchronized: true }).putImageData(this.image, 0, 0);
      api.frames++;
    },

    // The canvas's place in the stage, in CSS pixels.
    fit() {
      const width = this.stage.clientWidth;
      const height = this.stage.clientHeight;
      let w = width;
      let h = Math.round(width / this.aspect);
      if (h > height) {
        h = height;
        w = Math.round(height * this.aspect);
      }
      const x = Math.floor((width - w) / 2);
      const y = Math.floor((height - h) / 2);
      Object.assign(this.canvas.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
      api.picture = { x, y, width: w, height: h };
    },
  };
  new ResizeObserver(() => screen.fit()).observe(screen.stage);

  // ---- pacing: the program resumes at animation frames --------------------------------------
  const turns = {
    channel: new MessageChannel(),
    queue: [],
    init() {
      this.channel.port1.onmessage = () => this.queue.shift()?.();
    },
    // One turn of the event loop, for a program that is behind or only polling.
    next() {
      return new Promise((resolve) => {
        this.queue.push(resolve);
        this.channel.port2.postMessage(0);
      });
    },
  };
  turns.init();

  const pacing = {
    waiter: null,
    lastFrame: performance.now(),
    interval: 1000 / 60, // the display's refresh, as measured
    // When the display's next refresh after now comes.
    nextFrame(now) {
      return this.lastFrame + Math.max(1, Math.ceil((now - this.lastFrame) / this.interval)) * this.interval;
    },
    waitUntil(deadline) {
      const now = performance.now();
      if (deadline <= now) return turns.next();
      const half = this.interval / 2;
      // The animation frame nearest the deadline resumes the program; a deadline well before
      // the next frame is met by a timer, so the game keeps its 70 frames a second on a
      // 60 Hz display and its frames show at the refresh they are made for.
      if (this.nextFrame(now) - deadline <= half) {
        frames.want();
        return new Promise((resolve) => (this.waiter = { deadline: deadline - half, resolve }));
      }
      return new Promise((resolve) => setTimeout(resolve, deadline - now));
    },
    frame(time, followsLast) {
      const gap = time - this.lastFrame;
      if (followsLast && gap > 2 && gap < 100) this.interval += (gap - this.interval) / 8;
      this.lastFrame = time;
    },
    cancel() {
      this.waiter = null;
    },
  };

  // Animation frames only while something needs them: a program waiting for one, a new
  // picture, a pad to read. Each has two callbacks: first the program runs its frame, then
  // the picture is drawn, so a frame shows at the display refresh it was made for.
  const frames = {
    asked: false,
    running: false, // the last frame asked for the next
    want() {
      if (this.asked) return;
      this.asked = true;
      requestAnimationFrame((time) => this.wake(time));
      requestAnimationFrame(() => this.draw());
    },
    wake(time) {
      pacing.frame(time, this.running);
      const w = pacing.waiter;
      if (w && performance.now() >= w.deadline - 1) {
        pacing.waiter = null;
        w.resolve();
      }
    },
    draw() {
      this.asked = false;
      pads.poll();
      screen.draw();
      this.running = !!(pacing.waiter || screen.due || pads.connected());
      if (this.running) this.want();
    },
  };

  // ---- input -------------------------------------------------------------------------------
  const input = {
    events: [],
    waiter: null,
    held: new Set(),
    push(event) {
      if (!current || current.dead) return;
      this.events.push(event);
      if (this.waiter) this.waiter();
    },
    next() {
      return this.events.length ? this.events.shift() : 0;
    },
    wait(ms) {
      if (this.events.length) return turns.next();
      return new Promise((resolve) => {
        const timer = setTimeout(done, ms);
        const self = this;
        function done() {
          clearTimeout(timer);
          if (self.waiter === done) self.waiter = null;
          resolve();
        }
        this.waiter = done;
      });
    },
    releaseAll() {
      for (const scan of this.held) this.push(pack(EVENT.KEY_UP, scan));
      this.held.clear();
    },
    clear() {
      this.events.length = 0;
      this.held.clear();
      this.waiter = null;
    },
  };

  const isFormField = (target) => target instanceof HTMLElement && target.closest("input, textarea, select, button, a");

  window.addEventListener("keydown", (e) => {
    if (isFormField(e.target) && e.code !== "Escape") return;
    sound.resume();
    if (e.code === "Enter" && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.code === "F12") return; // the browser's own; the page has a screenshot button
    if (e.code === "Pause") {
      e.preventDefault();
      if (!e.repeat) input.push(pack(EVENT.PAUSE_KEY));
      return;
    }
    if (!current) {
      if (api.state === "ended" && (e.code === "Enter" || e.code === "Space")) {
        e.preventDefault();
        startTitle();
      }
      return;
    }
    const scan = BrannochKeys.scanCodeFor(e.code);
    const shortcut = e.ctrlKey || e.metaKey;
    if (scan) {
      const keypadDigit = e.code.startsWith("Numpad") && /^[0-9.]$/.test(e.key);
      input.held.add(scan);
      input.push(pack(EVENT.KEY_DOWN, scan, (e.repeat ? 1 : 0) | (keypadDigit ? 2 : 0)));
    }
    if ([...e.key].length === 1 && !shortcut) {
      const code = e.key.codePointAt(0);
      if (code >= 32 && code < 0x10000) input.push(pack(EVENT.TEXT, code));
    }
    if (scan && !shortcut) e.preventDefault();
  });
  window.addEventListener("keyup", (e) => {
    const scan = BrannochKeys.scanCodeFor(e.code);
    if (!scan || !input.held.has(scan)) return;
    input.held.delete(scan);
    input.push(pack(EVENT.KEY_UP, scan));
    e.preventDefault();
  });
  window.addEventListener("blur", () => {
    input.releaseAll();
    input.push(pack(EVENT.FOCUS, 0, 0));
  });
  window.addEventListener("focus", () => input.push(pack(EVENT.FOCUS, 0, 1)));
  for (const element of [screen.canvas, $("ended")])
    element.addEventListener("pointerdown", () => {
      sound.resume();
      if (api.state === "ended") startTitle();
    });

  // The pads of the Gamepad API in its standard layout, as the desktop's pad controls.
  const PAD_CONTROL_FOR_BUTTON = { 0: 0, 1: 1, 2: 2, 3: 3, 8: 4, 16: 5, 9: 6, 10: 7, 11: 8, 4: 9, 5: 10, 12: 11, 13: 12, 14: 13, 15: 14 };
  // They are read only while one is there: asking the browser for pads sets it polling them.
  const pads = {
    seen: new Map(),
    plugged: 0,
    connected() {
      return this.plugged > 0;
    },
    poll() {
      if (!this.plugged || !current || !navigator.getGamepads) return;
      for (const pad of navigator.getGamepads()) {
        if (!pad || pad.mapping !== "standard") continue;
        const number = (pad.index % 4) + 1;
        let was = this.seen.get(pad.index);
        if (!was) this.seen.set(pad.index, (was = { buttons: [], x: 0, y: 0 }));
        pad.buttons.forEach((button, i) => {
          const control = PAD_CONTROL_FOR_BUTTON[i];
          if (control === undefined || button.pressed === !!was.buttons[i]) return;
          was.buttons[i] = button.pressed;
          sound.resume();
          input.push(pack(EVENT.PAD_BUTTON, control, (button.pressed ? 1 : 0) | (number << 1)));
        });
        const x = Math.round((pad.axes[0] || 0) * 127);
        const y = Math.round((pad.axes[1] || 0) * 127);
        if (Math.abs(x - was.x) > 8 || Math.abs(y - was.y) > 8) {
          was.x = x;
          was.y = y;
          input.push(pack(EVENT.PAD_STICK, (x + 128) | ((y + 128) << 8), number));
        }
      }
    },
  };
  window.addEventListener("gamepadconnected", () => {
    pads.plugged++;
    frames.want();
  });
  window.addEventListener("gamepaddisconnected", (e) => {
    pads.plugged = Math.max(0, pads.plugged - 1);
    pads.seen.delete(e.gamepad.index);
    input.push(pack(EVENT.PAD_GONE, 0, (e.gamepad.index % 4) + 1));
  });

  // ---- sound: the mixer pulled into Web Audio, the music as rendered files -----------------
  const sound = {
    ctx: null,
    master: null,
    analyser: null,
    processor: null,
    run: null, // the program whose mixer plays
    ensure() {
      if (this.ctx) return this.ctx;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.ctx = new Context({ sampleRate: 44100, latencyHint: "interactive" });
      this.master = this.ctx.createGain();
      this.master.connect(this.ctx.destination);
      // What the page plays, for a look at its level (api.soundLevel).
      this.analyser = this.ctx.createAnalyser();
      this.analyser.fftSize = 2048;
      this.analyser.connect(this.master);
      this.processor = this.ctx.createScriptProcessor(2048, 0, 2);
      this.processor.onaudioprocess = (e) => this.mix(e.outputBuffer);
      this.processor.connect(this.analyser);
      return this.ctx;
    },
    resume() {
      if (this.ctx && this.ctx.state === "suspended") this.ctx.resume();
    },
    mix(out) {
      const left = out.getChannelData(0);
      const right = out.getChannelData(1);
      const run = this.run;
      if (!run || run.dead || !run.audio) {
        left.fill(0);
        right.fill(0);
        return;
      }
      const m = run.module;
      const frames = left.length;
      if (!run.mixBuffer || run.mixFrames < frames) {
        if (run.mixBuffer) m._free(run.mixBuffer);
        run.mixBuffer = m._malloc(frames * 4);
        run.mixFrames = frames;
      }
      m._webRenderAudio(run.audio, run.mixBuffer, frames);
      const samples = new Int16Array(m.HEAP16.buffer, run.mixBuffer, frames * 2);
      for (let i = 0; i < frames; i++) {
        left[i] = samples[i * 2] / 32768;
        right[i] = samples[i * 2 + 1] / 32768;
      }
    },
  };

  // The songs: found by their bytes' CRC-32 and length among the files the build rendered,
  // decoded by the browser and mixed into the mixer by the music driver (musicMix).
  const music = {
    rendered: new Map(),
    loaded: null, // the decoded song, once it is there
    loadedKey: null,
    playing: false,
    position: 0,
    keyFor(bytes) {
      return `${BrannochZip.crc32(bytes).toString(16).padStart(8, "0")}-${bytes.length}`;
    },
    fetch(key) {
      if (!this.rendered.has(key)) {
        const ctx = sound.ensure();
        this.rendered.set(
          key,
          fetch(`music/${key}.ogg`)
            .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(`no rendered music for ${key}`))))
            .then((bytes) => ctx.decodeAudioData(bytes))
            .then((buffer) => [buffer.getChannelData(0), buffer.getChannelData(buffer.numberOfChannels > 1 ? 1 : 0)])
            .catch((error) => {
              console.warn(`music: ${error.message}`);
              return null;
            }),
        );
      }
      return this.rendered.get(key);
    },
    load(bytes) {
      this.stop();
      this.loaded = null;
      this.loadedKey = bytes.length ? this.keyFor(bytes) : null;
      const key = this.loadedKey;
      if (key && sound.ensure())
        this.fetch(key).then((song) => {
          if (this.loadedKey === key) this.loaded = song;
        });
    },
    start() {
      this.playing = true;
      this.position = 0;
      api.music.key = this.loadedKey;
      api.music.starts++;
    },
    stop() {
      this.playing = false;
      api.music.key = null;
    },
    // A song still being fetched waits at its start.
    mix(left, right) {
      const song = this.loaded;
      if (!this.playing || !song) return;
      const [l, r] = song;
      const n = Math.min(left.length, l.length - this.position);
      for (let i = 0; i < n; i++) {
        left[i] += l[this.position + i];
        right[i] += r[this.position + i];
      }
      this.position += n;
      if (this.position >= l.length) this.stop();
    },
  };

  api.soundLevel = () => {
    if (!sound.analyser) return 0;
    const data = new Float32Array(sound.analyser.fftSize);
    sound.analyser.getFloatTimeDomainData(data);
    let sum = 0;
    for (const v of data) sum += v * v;
    return Math.sqrt(sum / data.length);
  };

  // ---- the game folder -----------------------------------------------------------------------
  // Every sync of a game folder with IndexedDB, of whichever module, waits for the one
  // before: IDBFS lists the stored files in one transaction and reads them in the next, so
  // another module's sync in between could take away a file it has listed.
  let folderSyncs = Promise.resolve();
  function syncFolder(m, populate) {
    const sync = folderSyncs.then(
      () => new Promise((resolve, reject) => m.brannochSyncfs(m.brannochMount, populate, (error) => (error ? reject(error) : resolve()))),
    );
    folderSyncs = sync.catch(() => {});
    return sync;
  }

  // The files under root, and its empty folders with a slash after them, by name.
  function walkFolder(FS, root) {
    const names = [];
    const visit = (folder) => {
      const entries = FS.readdir(folder).filter((name) => name !== "." && name !== "..");
      if (!entries.length && folder !== root) names.push(`${folder.slice(root.length + 1)}/`);
      for (const name of entries) {
        const path = `${folder}/${name}`;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) visit(path);
        else if (FS.isFile(stat.mode)) names.push(path.slice(root.length + 1));
      }
    };
    visit(root);
    return names.sort();
  }

  // A file, or a folder for a name with a slash after it.
  function writeFile(FS, path, data) {
    if (path.endsWith("/")) {
      FS.mkdirTree(path.slice(0, -1));
      return;
    }
    const slash = path.lastIndexOf("/");
    if (slash > 0) FS.mkdirTree(path.slice(0, slash));
    FS.writeFile(path, data);
  }

  const readEntry = (FS, path) => (path.endsWith("/") ? new Uint8Array(0) : FS.readFile(path));

  async function seedFolder(m) {
    const list = await fetch("seed/files.txt").then((r) => {
      if (!r.ok) throw new Error("the demo game cannot be fetched");
      return r.text();
    });
    const names = list.split("\n").map((line) => line.trim()).filter(Boolean);
    const mark = new TextEncoder().encode(PROGRAM_MARK);
    const files = await Promise.all(
      names.map((name) =>
        name.endsWith("/")
          ? new ArrayBuffer(0)
          : fetch(`seed/${name.split("/").map(encodeURIComponent).join("/")}`).then((r) => {
              if (!r.ok) throw new Error(`the demo game's ${name} cannot be fetched`);
              return r.arrayBuffer();
            }),
      ),
    );
    names.forEach((name, i) => {
      const data = new Uint8Array(files[i]);
      writeFile(m.FS, `${GAME}/${name}`, data);
      // DOS starts only program files, as the host starts only executable ones.
      if (data.length && mark.every((byte, at) => data[at] === byte)) m.FS.chmod(`${GAME}/${name}`, 0o755);
    });
    m.FS.writeFile(`${GAME}/${SEEDED_MARK}`, "");
    await syncFolder(m, false);
  }

  // Mounts the game folder, fills it from IndexedDB and, on a first visit, from the demo.
  // run: the program the module runs, if any. The promise fails when the folder cannot be
  // had; the module then never starts.
  function mountFolder(m, run = null) {
    const { FS, IDBFS } = m;
    FS.mkdir(GAME);
    m.brannochMount = FS.mount(IDBFS, {}, GAME).mount;
    FS.chdir(GAME);
    // A program's fsync (every safe write of a file does one, before its rename and after)
    // would sync the folder there and then, in the middle of the write, and yield to the
    // page, which could then copy a half-written folder. The fsync returns at once instead;
    // the sync comes at the program's next turn to the page, between its steps.
    m.brannochSyncfs = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, callback) => {
      if (!populate) folderWritten(run);
      callback(null);
    };
    m.addRunDependency("game folder");
    return syncFolder(m, true)
      .then(() => (FS.analyzePath(`${GAME}/${SEEDED_MARK}`).exists ? null : seedFolder(m)))
      .then(() => m.removeRunDependency("game folder"));
  }

  function folderWritten(run) {
    if (!run || run.dead || run.syncDue) return;
    run.syncDue = true;
    setTimeout(() => {
      run.syncDue = false;
      if (!run.dead) syncFolder(run.module, false).catch((error) => say(`The game folder could not be saved: ${error.message || error}`, "error"));
    }, 0);
  }

  // A module of the level checker, used also as a plain view of the game folder.
  async function openFolderTool(extra = {}) {
    await loadScript("check_level");
    let failed;
    const folderFailed = new Promise((_, reject) => (failed = reject));
    return Promise.race([
      window.Brannoch_check_level({
        locateFile: (path) => path,
        preRun: [(m) => mountFolder(m).catch((error) => failed(new Error(`the game folder cannot be opened: ${error.message || error}`)))],
        ...extra,
      }),
      folderFailed,
    ]);
  }

  // ---- programs ------------------------------------------------------------------------------
  const scripts = new Map();
  function loadScript(name) {
    if (!scripts.has(name)) {
      scripts.set(
        name,
        new Promise((resolve, reject) => {
          const tag = document.createElement("script");
          tag.src = `${name}.js`;
          tag.onload = resolve;
          tag.onerror = () => reject(new Error(`${name}.js cannot be loaded`));
          document.head.appendChild(tag);
        }),
      );
    }
    return scripts.get(name);
  }

  let current = null;

  // A device of the module's /dev that takes whole lines into the list, each write at once
  // (one call a byte would cost the game's trace more than its frame).
  let nextDevice = 64;
  function createLineDevice(m, name, list, times) {
    const { FS } = m;
    let partial = [];
    const take = (line) => {
      list.push(decoder.decode(line));
      if (times) times.push(performance.now());
    };
    const device = FS.makedev(nextDevice++, 0);
    FS.registerDevice(device, {
      open(stream) {
        stream.seekable = false;
      },
      close() {
        if (partial.length) take(Uint8Array.from(partial));
        partial = [];
      },
      read() {
        return 0;
      },
      write(stream, buffer, offset, length) {
        const bytes = buffer.subarray(offset, offset + length);
        let from = 0;
        for (let end; (end = bytes.indexOf(10, from)) !== -1; from = end + 1) {
          const piece = bytes.subarray(from, end);
          const line = partial.length ? Uint8Array.from([...partial, ...piece]) : piece;
          partial = [];
          take(line);
        }
        if (from < bytes.length) partial.push(...bytes.subarray(from));
        return length;
      },
    });
    FS.mkdev(`/dev/${name}`, 0o666, device);
  }
  const decoder = new TextDecoder();

  function hostFor(run) {
    return {
      pictureChanged(face, width, height) {
        if (!run.dead) screen.pictureChanged(run, face, width, height);
      },
      waitUntil: (deadline) => (run.dead ? new Promise(() => {}) : pacing.waitUntil(deadline)),
      waitForInput: (ms) => (run.dead ? new Promise(() => {}) : input.wait(ms)),
      nextEvent() {
        const event = run.dead ? 0 : input.next();
        if (event) api.eventsTaken++;
        else api.polls++;
        return event;
      },
      setTitle(line) {
        if (run.dead) return;
        document.title = line ? `Brannoch - ${run.name} - ${line}` : `Brannoch - ${run.name}`;
      },
      musicLoad: (bytes) => run.dead || music.load(bytes),
      musicStart: () => run.dead || music.start(),
      musicStop: () => run.dead || music.stop(),
      musicMix: (left, right) => run.dead || music.mix(left, right),
      audioStart(audio) {
        if (run.dead || !sound.ensure()) return false;
        run.audio = audio;
        sound.run = run;
        return true;
      },
      audioStop() {
        run.audio = 0;
        if (sound.run === run) sound.run = null;
      },
      closed() {
        run.closed = true;
        // The face goes right after this: its last picture is drawn now.
        if (screen.due && screen.due.run === run) screen.draw();
        // A replacement, if any, is asked for right after the face closes.
        setTimeout(() => finishRun(run), 0);
      },
      replace(path, argv, envp) {
        if (run.dead) return false;
        let mark = "";
        try {
          mark = new TextDecoder().decode(run.module.FS.readFile(path)).trim();
        } catch (_) {
          return false;
        }
        const name = mark.startsWith(PROGRAM_MARK) ? mark.slice(PROGRAM_MARK.length).trim() : "";
        if (!MODULE_FACTORIES[name]) return false;
        run.next = { name, args: argv.slice(1), env: envp };
        return true;
      },
      screenshot(path) {
        try {
          const data = run.module.FS.readFile(path);
          api.shots.push(path);
          offerDownload(new Blob([data], { type: "image/png" }), path);
        } catch (_) {}
      },
    };
  }

  function environmentOf(envp) {
    const env = {};
    for (const entry of envp) {
      const at = entry.indexOf("=");
      if (at > 0) env[entry.slice(0, at)] = entry.slice(at + 1);
    }
    return env;
  }

  async function startProgram(name, args = [], env = {}) {
    const run = { name, dead: false, closed: false, next: null, audio: 0, module: null, syncDue: false };
    current = run;
    api.program = name;
    api.programs.push(name); // every program this page has started, in order
    api.frames = 0;
    input.clear();
    document.title = `Brannoch - ${name}`;
    setState("loading");
    try {
      await loadScript(name);
      await window[MODULE_FACTORIES[name]]({
        arguments: args,
        brannochHost: hostFor(run),
        locateFile: (path) => path,
        print: (line) => {
          api.output.push(line);
          console.log(line);
        },
        printErr: (line) => {
          api.output.push(line);
          console.warn(line);
        },
        preRun: [
          (m) => {
            run.module = m;
            for (const [key, value] of Object.entries(env)) m.ENV[key] = value;
            for (const [device, list] of Object.entries(DEVICES))
              createLineDevice(m, device, api[list], list === "trace" && api.traceTimes);
            mountFolder(m, run).catch((error) => {
              if (current !== run) return;
              say(`The game folder cannot be opened: ${error.message || error}`, "error");
              setState("failed");
            });
          },
        ],
        onRuntimeInitialized: () => {
          if (current === run) setState("running");
        },
      });
    } catch (error) {
      if (current === run) {
        say(`${name} cannot be started: ${error.message || error}`, "error");
        setState("failed");
      }
    }
  }

  async function finishRun(run) {
    if (run.dead) return;
    run.dead = true;
    pacing.cancel();
    music.stop();
    if (sound.run === run) sound.run = null;
    try {
      await syncFolder(run.module, false);
    } catch (error) {
      say(`The game folder could not be saved: ${error.message || error}`, "error");
    }
    if (current !== run) return;
    if (run.next) {
      startProgram(run.next.name, run.next.args, environmentOf(run.next.env));
    } else {
      current = null;
      api.program = null;
      document.title = "Brannoch";
      setState("ended");
    }
  }

  // Stops the running program where it waits, its files saved first.
  async function abandonCurrent() {
    const run = current;
    if (!run) return;
    current = null;
    run.next = null;
    if (run.module) await finishRun(run);
    else run.dead = true;
  }

  const bootEnvironment = {};
  for (const [key, value] of new URLSearchParams(location.search))
    if (key.startsWith("BRANNOCH_")) bootEnvironment[key] = value;

  function startTitle(args = []) {
    return startProgram("QVintro", args, bootEnvironment);
  }

  // Saved now and then, and whenever the tab is hidden or left.
  setInterval(() => {
    if (current && current.module && !current.dead && api.state === "running") syncFolder(current.module, false).catch(() => {});
  }, SYNC_INTERVAL_MS);
  const saveNow = () => {
    if (current && current.module && !current.dead) syncFolder(current.module, false).catch(() => {});
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
      saveNow();
      if (sound.ctx) sound.ctx.suspend();
    } else {
      sound.resume();
    }
  });
  window.addEventListener("pagehide", saveNow);

  // ---- the buttons ---------------------------------------------------------------------------
  function offerDownload(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $("stage").requestFullscreen?.().catch(() => {});
  }

  // The game folder as it is now, every file.
  async function folderFiles() {
    if (current && current.module && !current.dead) await syncFolder(current.module, false);
    const tool = await openFolderTool();
    return walkFolder(tool.FS, GAME)
      .filter((name) => name !== SEEDED_MARK)
      .map((name) => ({ name, data: readEntry(tool.FS, `${GAME}/${name}`), date: tool.FS.stat(`${GAME}/${name}`).mtime }));
  }

  // Every file of the game folder, for a look from outside: [{ name, data: base64 }].
  api.folderSnapshot = async () =>
    (await folderFiles()).map((f) => ({ name: f.name, data: btoa(Array.from(f.data, (b) => String.fromCharCode(b)).join("")) }));

  api.readGameFile = async (name) => {
    const file = (await folderFiles()).find((f) => f.name.toLowerCase() === name.toLowerCase());
    return file ? file.data : null;
  };

  api.downloadFolder = async () => {
    const blob = await BrannochZip.makeZip(await folderFiles());
    offerDownload(blob, "brannoch-game.zip");
    return blob;
  };

  // Names from a zip, confined to the game folder as every DOS name is; null for a name
  // that would leave it.
  function confinedName(raw) {
    const name = raw.replace(/\\/g, "/");
    if (name.startsWith("/") || /^[A-Za-z]:/.test(name) || /[\x00-\x1f]/.test(name)) return null;
    const parts = [];
    for (const part of name.split("/")) {
      if (part === "" || part === ".") continue;
      if (part === "..") {
        if (!parts.length) return null;
        parts.pop();
      } else {
        parts.push(part);
      }
    }
    if (!parts.length) return null;
    return parts.join("/") + (name.endsWith("/") ? "/" : "");
  }

  const PROGRAM_FILES = new Set(["qvintro", "qvintro.exe", "data.dat", "room", "room.exe", "readme", "readme.com", "config", "config.exe"]);
  const NOT_LEVELS = new Set(["hiscore.dat", "hi.dat", "test.dat", "timer.dat", "newpal.dat", "intro.dat", "data.dat"]);

  // The level's files, laid over the game folder: [{name, data}], the level file's name,
  // and what was left out.
  function levelFromZip(entries) {
    const files = [];
    for (const entry of entries) {
      const name = confinedName(entry.name);
      if (!name) throw new Error(`"${entry.name}" lies outside the game folder`);
      files.push({ name, data: entry.data });
    }
    if (!files.length) throw new Error("the zip file holds no files");
    // A zip of a level's folder: its one top folder is the game folder.
    const top = files[0].name.split("/")[0];
    if (files.every((f) => f.name.startsWith(`${top}/`)) && !files.some((f) => /^[^/]+\.dat$/i.test(f.name))) {
      for (const f of files) f.name = f.name.slice(top.length + 1);
    }
    for (let i = files.length - 1; i >= 0; i--) if (!files[i].name) files.splice(i, 1);
    const kept = files.filter((f) => !PROGRAM_FILES.has(f.name.toLowerCase()) && f.name !== SEEDED_MARK);
    const candidates = kept
      .map((f) => f.name)
      .filter((n) => /^[^/]+\.dat$/i.test(n) && !NOT_LEVELS.has(n.toLowerCase()) && !/^room\d+\.dat$/i.test(n));
    let level = candidates.find((n) => n.toLowerCase() === "level.dat") || (candidates.length === 1 ? candidates[0] : null);
    if (!level && candidates.length > 1) {
      const answer = window.prompt(`Which file describes the level?\n${candidates.join("\n")}`, candidates[0]);
      level = candidates.find((n) => n.toLowerCase() === (answer || "").trim().toLowerCase()) || null;
    }
    if (!level) throw new Error("the zip file holds no level description (level.dat or one other .dat file)");
    return { files: kept, level, skipped: files.length - kept.length };
  }

  // Checks a level from a zip against the game folder and, when it is sound, puts it in the
  // folder and starts the title with it as the next game's level. { ok, problems, level }.
  api.loadLevelZip = async (blob) => {
    let level;
    try {
      level = levelFromZip(await BrannochZip.readZip(await blob.arrayBuffer()));
    } catch (error) {
      say(`That level cannot be loaded: ${error.message}`, "error");
      return { ok: false, problems: [error.message] };
    }
    if (current && current.module && !current.dead) await syncFolder(current.module, false);
    const output = [];
    let status = -1;
    const checker = await openFolderTool({
      print: (line) => output.push(line),
      printErr: (line) => output.push(line),
      onExit: (code) => (status = code),
    });
    const trial = "/trial";
    for (const name of walkFolder(checker.FS, GAME)) writeFile(checker.FS, `${trial}/${name}`, readEntry(checker.FS, `${GAME}/${name}`));
    for (const f of level.files) writeFile(checker.FS, `${trial}/${f.name}`, f.data);
    try {
      checker.callMain([trial, level.level]);
    } catch (_) {}
    if (status !== 0) {
      const problems = output.length ? output : ["the level checker failed"];
      say(`The level in that zip file would not play well:\n${problems.join("\n")}`, "error");
      return { ok: false, problems, level: level.level };
    }
    await abandonCurrent();
    const tool = await openFolderTool();
    for (const f of level.files) writeFile(tool.FS, `${GAME}/${f.name}`, f.data);
    await syncFolder(tool, false);
    say(`Level ${level.level} loaded: press P on the title screen to play it.`);
    startTitle([level.level]);
    return { ok: true, problems: [], level: level.level };
  };

  api.resetFolder = async () => {
    await abandonCurrent();
    const tool = await openFolderTool();
    for (const name of walkFolder(tool.FS, GAME).reverse()) {
      if (name.endsWith("/")) tool.FS.rmdir(`${GAME}/${name.slice(0, -1)}`);
      else tool.FS.unlink(`${GAME}/${name}`);
    }
    await seedFolder(tool);
    say("The game folder is the demo game again.");
    startTitle();
  };

  api.start = async (name, args = []) => {
    await abandonCurrent();
    return startProgram(name, args, bootEnvironment);
  };
  api.screenshot = () => input.push(pack(EVENT.SCREENSHOT));

  $("fullscreen").addEventListener("click", toggleFullscreen);
  $("shot").addEventListener("click", () => api.screenshot());
  $("title").addEventListener("click", () => api.start("QVintro"));
  $("editor").addEventListener("click", () => api.start("room"));
  $("download").addEventListener("click", () => api.downloadFolder());
  $("level").addEventListener("click", () => $("level-file").click());
  $("level-file").addEventListener("change", (e) => {
    const file = e.target.files[0];
    e.target.value = "";
    if (file) api.loadLevelZip(file);
  });
  $("reset").addEventListener("click", () => {
    if (window.confirm("Put the demo game back in the game folder? Scores, settings and rooms made here are lost.")) api.resetFolder();
  });
  document.addEventListener("click", (e) => {
    // Buttons take no keyboard focus from the game.
    if (e.target instanceof HTMLButtonElement) e.target.blur();
  });

  if (bootEnvironment.BRANNOCH_ASPECT && bootEnvironment.BRANNOCH_ASPECT.toLowerCase() === "off") screen.aspect = 16 / 10;
  screen.fit();
  sound.ensure();
  const first = new URLSearchParams(location.search).get("program");
  startProgram(MODULE_FACTORIES[first] ? first : "QVintro", [], bootEnvironment);
})();
