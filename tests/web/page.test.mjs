// The browser game in headless Chromium, as a player on a phone uses it: every control is pressed by a
// touch at the centre of its box (which the game reports, as `press NAME` in a window script), throws are
// one-finger swipes, looking around comes from orientation events, and the console must stay free of
// errors. Needs the built page (./dribbix.sh web --no-serve) and Debian's chromium.
//   node --test tests/web/page.test.mjs        DRIBBIX_PAGE_DIR, DRIBBIX_SHOTS_DIR, CHROMIUM override
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const PAGE_DIR = process.env.DRIBBIX_PAGE_DIR || path.join(ROOT, "build/web/game/apps/web");
const SHOTS = process.env.DRIBBIX_SHOTS_DIR || path.join(ROOT, "build/web/shots");
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const SCREEN = { width: 540, height: 1170 };

let server, browser, address, profile;
const consoleErrors = [];
const figures = {};

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn("python3", [path.join(ROOT, "tools/web/serve.py"), PAGE_DIR, "--listen", "127.0.0.1:0"],
                   { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const found = /http:\/\/[^/\s]+\//.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    setTimeout(() => reject(new Error("the page server did not start")), 10000);
  });
}

before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  address = await startServer();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "dribbix-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`,
    `--window-size=${SCREEN.width},${SCREEN.height}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, protocolTimeout: 300000 });
});

// A test that failed leaves its pages open, and an open page holds the progress's lock.
async function closePages() {
  for (const page of openPages) await page.close().catch(() => {});
  openPages.clear();
}

async function withPages(body) {
  try {
    await body();
  } finally {
    await closePages();
  }
}

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  console.log("figures: " + JSON.stringify(figures));
});

const openPages = new Set();
async function openPage(query = "") {
  const page = await browser.newPage();
  openPages.add(page);
  await page.emulate({
    viewport: { ...SCREEN, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: (await browser.userAgent()) + " Mobile",
  });
  page.on("console", (message) => {
    if (message.type() === "error") consoleErrors.push(message.text());
  });
  page.on("pageerror", (error) => consoleErrors.push(String(error)));
  const started = Date.now();
  await page.goto(address + query, { waitUntil: "load" });
  return { page, started };
}

const ask = (page, question) => page.evaluate((q) => window.dribbix.query(q), question);

async function waitFor(page, what, condition, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > until) {
      await page.screenshot({ path: path.join(SHOTS, "timeout.png") });
      throw new Error(`waited ${seconds} s for ${what}; the scene is ${await ask(page, "scene")}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

const waitForObject = (page, name, seconds) =>
  waitFor(page, name, async () => (await ask(page, "active " + name)) === "1", seconds);

// A touch at the centre of the named control's box, as a finger presses it.
async function press(page, name, seconds = 20) {
  await waitForObject(page, name, seconds);
  let centre;
  await waitFor(page, `a tap point on ${name}`, async () => {
    centre = await ask(page, "centre " + name);
    return centre && !centre.startsWith("!");
  }, 5);
  const [x, y] = centre.split(" ").map(Number);
  await page.touchscreen.tap(x, y);
  await new Promise((r) => setTimeout(r, 150));
}

// A throw: one finger swiped up from near the bottom of the screen.
async function swipe(page, seconds = 0.26) {
  const x = SCREEN.width * 0.5, from = SCREEN.height * 0.85, to = SCREEN.height * 0.45, steps = 8;
  await page.touchscreen.touchStart(x, from);
  for (let i = 1; i <= steps; ++i) {
    await new Promise((r) => setTimeout(r, (seconds * 1000) / steps));
    await page.touchscreen.touchMove(x, from + ((to - from) * i) / steps);
  }
  await page.touchscreen.touchEnd();
}

// The phone turned from upright by these degrees (right, up), as its orientation sensor reports.
async function orient(page, yaw, pitch) {
  await page.evaluate((alpha, beta) => {
    window.dispatchEvent(new DeviceOrientationEvent("deviceorientation", { alpha, beta, gamma: 0, absolute: false }));
  }, ((360 - yaw) % 360 + 360) % 360, 90 + pitch);
}

async function turnSmoothly(page, from, to, stepsCount = 10) {
  for (let i = 0; i <= stepsCount; ++i) {
    await orient(page, from[0] + ((to[0] - from[0]) * i) / stepsCount, from[1] + ((to[1] - from[1]) * i) / stepsCount);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Brightness spread and distinct colours of a screenshot, read back through an image in the browser.
async function pictureStats(page, file) {
  const png = Buffer.from(await page.screenshot({ path: path.join(SHOTS, file) })).toString("base64");
  const reader = await browser.newPage();
  const stats = await reader.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let low = 255, high = 0;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const grey = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
      low = Math.min(low, grey);
      high = Math.max(high, grey);
      colours.add((pixels[i] >> 4) * 256 + (pixels[i + 1] >> 4) * 16 + (pixels[i + 2] >> 4));
    }
    return { width: image.width, height: image.height, spread: high - low, colours: colours.size };
  }, png);
  await reader.close();
  return stats;
}

// The path of a first level from the menu to its countdown, the hoop on the floor a step ahead.
async function startFirstLevel(page) {
  await press(page, "AdventureButton");
  if ((await ask(page, "active SingleInfoCloseButton")) === "1" ||
      await waitForObject(page, "SingleInfoCloseButton", 3).then(() => true, () => false))
    await press(page, "SingleInfoCloseButton");
  await press(page, "LevelButton_LEVEL_CLASSIC");
  await press(page, "FloorSizeButton");
  await press(page, "LaunchButton");
  await waitForObject(page, "SearchSurfacePanel");
  await turnSmoothly(page, [0, 0], [0, -35]);
  await new Promise((r) => setTimeout(r, 2000));
  await turnSmoothly(page, [0, -35], [1.5, -35], 3);
  await press(page, "ConfirmButton", 30);
  await press(page, "SelectButton");
  await press(page, "OkButton");
}

async function throwUntilResults(page, resultNames, seconds) {
  await new Promise((r) => setTimeout(r, 3500)); // the countdown and its "TIP-OFF"
  await page.keyboard.down("s");
  await new Promise((r) => setTimeout(r, 1500)); // a step back
  await page.keyboard.up("s");
  await turnSmoothly(page, [1.5, -35], [1.5, -5]);
  const until = Date.now() + seconds * 1000;
  for (;;) {
    for (const name of resultNames)
      if ((await ask(page, "active " + name)) === "1") return name;
    if (Date.now() > until) throw new Error("no results after " + seconds + " s of throwing");
    await swipe(page);
    await new Promise((r) => setTimeout(r, 2200));
  }
}

let xpAfterLevel = -1;
// The XP the menu shows.
async function shownXp(page) {
  const found = /^(\d+) XP$/m.exec(await ask(page, "texts"));
  return found ? Number(found[1]) : -1;
}

test("the page loads to the menu and plays the first level to its results", () => withPages(async () => {
  const { page, started } = await openPage();
  await waitForObject(page, "WelcomeCloseButton", 60);
  figures.load_to_welcome_ms = Date.now() - started;
  const menuStats = await pictureStats(page, "01-welcome.png");
  assert.equal(menuStats.width, SCREEN.width);
  assert.ok(menuStats.spread > 100 && menuStats.colours > 40, "a drawn screen: " + JSON.stringify(menuStats));
  await press(page, "WelcomeCloseButton");
  await waitForObject(page, "AdventureButton");
  await new Promise((r) => setTimeout(r, 700));
  const stats = await pictureStats(page, "02-menu.png");
  assert.ok(stats.spread > 100 && stats.colours > 40, "a drawn menu: " + JSON.stringify(stats));
  figures.first_menu_frame_ms = JSON.parse(await ask(page, "figures")).menu_after_ms;
  figures.transferred_bytes = await page.evaluate(() =>
    performance.getEntriesByType("resource").reduce((sum, e) => sum + e.transferSize, 0) +
    performance.getEntriesByType("navigation").reduce((sum, e) => sum + e.transferSize, 0));

  await startFirstLevel(page);
  const result = await throwUntilResults(page, ["NextLevelButton", "ReplayButton", "VideoPanel", "FailPanel"], 150);
  figures.round_median_frame_ms = JSON.parse(await ask(page, "figures")).median_frame_ms;
  await new Promise((r) => setTimeout(r, 1500));
  await pictureStats(page, "03-first-level-results.png");
  figures.first_level_result = result;
  if (result === "VideoPanel") {
    await press(page, "NoButton");
    await waitForObject(page, "FailPanel");
  }
  await press(page, "MenuButton", 30);
  await waitForObject(page, "AdventureButton");
  xpAfterLevel = await shownXp(page);
  assert.ok(xpAfterLevel >= 0, "the menu shows the XP");
  await page.close();
}));

test("a reload keeps the XP", () => withPages(async () => {
  const { page } = await openPage();
  // Not a first start any more: no welcome panel; the menu shows the XP the level gave.
  await waitForObject(page, "AdventureButton", 60);
  assert.equal(await ask(page, "active WelcomeCloseButton"), "0", "a reload is no first start");
  await new Promise((r) => setTimeout(r, 700));
  await pictureStats(page, "04-menu-after-reload.png");
  assert.equal(await shownXp(page), xpAfterLevel, "the XP of the first level is kept");
  await page.close();
}));

test("a second tab on the same progress is told", () => withPages(async () => {
  const first = await openPage();
  await waitForObject(first.page, "AdventureButton", 60);
  const second = await openPage();
  await second.page.waitForFunction(() => document.getElementById("notice").textContent.includes("another tab"));
  await second.page.screenshot({ path: path.join(SHOTS, "05-second-tab.png") });
  await second.page.close();
  await first.page.close();
}));

test("the browser console shows no error", () => {
  assert.deepEqual(consoleErrors, []);
});
