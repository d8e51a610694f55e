// The page around the game: it takes the progress's lock (one tab plays on it at a time), mounts the
// browser's storage on /data and reads it back before the game starts, saves what the game stored at the
// end of the frame it was stored in, unlocks sound and the orientation sensor on the first touch and
// hands the sensor's readings to the game.
"use strict";

const notice = document.getElementById("notice");
const canvas = document.getElementById("canvas");

function tell(text) {
  notice.textContent = text;
  notice.hidden = false;
}

// Saving: one save of /data at a time; a change during a save is saved by the next.
let changed = false;
let saving = false;
let failedSaves = 0;
function saveChanged() {
  if (!changed || saving) return;
  changed = false;
  saving = true;
  FS.syncfs(false, (error) => {
    saving = false;
    if (error) {
      // A file the game removed while the save ran (a store's passing journal) fails that save: the
      // next frame saves again, and only a save failing over and over is told.
      changed = true;
      if (++failedSaves === 3) console.warn("Dribbix: the progress could not be saved in the browser: " + error);
      return;
    }
    failedSaves = 0;
    if (changed) saveChanged();
  });
}

function firstTouch() {
  // Browsers start sound only from a touch or a key.
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === "suspended") audio.resume();
  // Some browsers ask the player before they hand out the orientation sensor.
  if (typeof DeviceOrientationEvent !== "undefined" &&
      typeof DeviceOrientationEvent.requestPermission === "function")
    DeviceOrientationEvent.requestPermission().catch(() => {});
}
for (const type of ["pointerdown", "touchend", "keydown"])
  window.addEventListener(type, firstTouch, { capture: true });

window.addEventListener("deviceorientation", (event) => {
  if (event.alpha === null || event.beta === null) return;
  if (Module.calledRun) Module._dribbix_look(event.alpha, event.beta, event.gamma || 0);
});

// The page's tests and tools ask the game what it shows.
window.dribbix = {
  query: (question) => Module.calledRun ? Module.ccall("dribbix_query", "string", ["string"], [question]) : "",
};

var Module = {
  canvas,
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  dribbixSaveChanged: saveChanged,
  dribbixGameOver: (code) => tell(code === 0 ? "Dribbix has ended." : "Dribbix stopped; see the console."),
  preRun: [() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    // What the game changes under /data marks the progress changed (the file system's calls, wrapped).
    const inData = (path) => typeof path === "string" && path.startsWith("/data/");
    const watch = (name, pathOf) => {
      const call = FS[name];
      FS[name] = function (...args) {
        if (inData(pathOf(...args))) changed = true;
        return call.apply(this, args);
      };
    };
    watch("write", (stream) => stream && stream.path);
    watch("ftruncate", (fd) => { const stream = FS.getStream(fd); return stream && stream.path; });
    for (const name of ["rename", "unlink", "truncate", "mkdir", "rmdir", "symlink"])
      watch(name, (path, other) => (inData(other) ? other : path));
    addRunDependency("progress");
    FS.syncfs(true, (error) => {
      if (error) console.warn("Dribbix: no saved progress could be read from the browser: " + error);
      removeRunDependency("progress");
    });
  }],
  onRuntimeInitialized: () => {
    notice.hidden = true;
    callMain([]);
  },
};

// A page closed or hidden saves what is left.
document.addEventListener("visibilitychange", () => { if (document.hidden) saveChanged(); });
window.addEventListener("pagehide", saveChanged);

function start() {
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  const script = document.createElement("script");
  script.src = "dribbix.js";
  document.body.appendChild(script);
}

// One tab plays on the progress at a time, as one game uses a data folder: a second tab is told.
if (navigator.locks) {
  navigator.locks.request("dribbix-progress", { ifAvailable: true }, (lock) => {
    if (!lock) {
      tell("Dribbix is already open in another tab of this browser. Close it there to play here.");
      return;
    }
    start();
    return new Promise(() => {}); // held while this tab lives
  });
} else {
  start();
}
