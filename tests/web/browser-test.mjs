// The web build in headless Chromium, as a player meets it: fresh storage, the consent switch and
// OK tapped (a link of its text opening a new tab), a stage played with a held drag, the opt-out switched in the settings window, then
// two reloads that must keep the consent and the opt-out; the log lines of the first start, of the
// stage build and of the sound starting after the first tap; then the game's own screenshot of a
// seeded frame against the native build's of the same frame. Once at 360 x 640 with the mouse,
// once with touch emulation at 390 x 844 and a device pixel ratio of 3.
// Usage: node tests/web/browser-test.mjs SITE_DIR NATIVE_SKILLET PNG_COMPARE
// SKILLET_WEB_STARTS=N also loads the page N times more and prints the median time from the
// navigation to the first frame shown. SKILLET_WEB_PLAY_ONLY=1 plays only with the mouse,
// SKILLET_WEB_SHOT_ONLY=1 only compares the screenshot (SKILLET_WEB_SHOT_DIR keeps both images).
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./cdp.mjs";
import { serve } from "./serve.mjs";

const [site, nativeSkillet, pngCompare] = process.argv.slice(2);
if (!site || !nativeSkillet || !pngCompare) {
  console.error("usage: browser-test.mjs SITE_DIR NATIVE_SKILLET PNG_COMPARE");
  process.exit(2);
}

// Reference pixels (720 x 1280, origin bottom left) of what the test taps.
const kTermsLink = [376, 730];  // "Terms of Use" in the consent window's English text
const kConsentToggle = [140, 440];
const kConsentOk = [360, 310];
const kSettingsButton = [650, 1210];
const kOptoutToggle = [120, 540];
const kOptoutClose = [360, 340];
// The seeded frame: the run of the consent and a drag, as scripted input, drawn at frame 420.
const kShotFrame = 420;
const kShotInput = {
  events: [{ frame: 60, tap: "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle" },
           { frame: 70, tap: "PrivacyPolicyWindow/Panel/OKButton" },
           { frame: 300, down: [360, 300] }, { frame: 330, move: [470, 300] }, { frame: 390, move: [260, 320] }],
};
// WebGL on SwiftShader and the native GL on llvmpipe rasterise edges, text and the multisampled
// resolve a little differently: a channel may differ by more than kTolerance on at most kMaxPixels
// of the 921,600 pixels (1,220 did when this was written).
const kTolerance = 16;
const kMaxPixels = 4000;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// CSS pixel of a reference pixel: the game letterboxes its portrait screen in the canvas.
function toPage(page, [rx, ry]) {
  const scale = Math.min(page.width / 720, page.height / 1280);
  const left = (page.width - 720 * scale) / 2;
  const top = (page.height - 1280 * scale) / 2;
  return [left + rx * scale, top + (1280 - ry) * scale];
}

async function tapRef(page, ref) {
  const [x, y] = toPage(page, ref);
  await page.tap(x, y);
}

const logHas = (text) => `window.skilletLog && skilletLog.some(l => l.line.includes(${JSON.stringify(text)}))`;
const logTime = (page, text) =>
  page.evaluate(`(skilletLog.find(l => l.line.includes(${JSON.stringify(text)})) || {t: null}).t`);

async function open(browser, url, width, height, options) {
  const page = await browser.newPage(width, height, options);
  Object.assign(page, { width, height });
  await page.goto(url);
  await page.waitFor(logHas("first frame of Preload shown"), 60000, "the first frame");
  return page;
}

async function userData(page) {
  const text = await page.evaluate(`skilletDataFile("Save/user_data.json")`);
  try { return JSON.parse(text); } catch (e) { return null; }
}

async function playThrough(url, label, width, height, options) {
  console.log(`-- ${label}: ${width} x ${height}${options.touch ? `, touch, device pixel ratio ${options.deviceScaleFactor}` : ", mouse"}`);
  const browser = await Browser.launch();
  try {
    const page = await open(browser, url, width, height, options);
    const canvas = await page.evaluate(
      "(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; })()");
    const dpr = options.deviceScaleFactor || 1;
    check(canvas[2] === width && canvas[3] === height && canvas[0] === width * dpr && canvas[1] === height * dpr,
          `the canvas fills the page at the device pixel ratio: ${canvas[0]} x ${canvas[1]} pixels, ${canvas[2]} x ${canvas[3]} CSS`);
    for (const line of ["[GDDBuilder] user_data save start", "[ProgressFile] no Save/progress.json yet: from stage 1"])
      check(await page.evaluate(logHas(line)), `first start: "${line}"`);
    check(!(await page.evaluate(logHas("[page] sound started"))), "no sound before the first tap");

    await page.waitFor(logHas("[PreloadSceneController] OnBuild"), 20000, "the consent window");
    await sleep(1500);  // the window's opening animation
    const firstTap = await page.evaluate("performance.now()");
    // A link opens in a new tab, the game's page staying as it is.
    const opened = new Promise((resolve) => {
      browser.on((m) => {
        if (m.method === "Target.targetCreated" && m.params.targetInfo.type === "page" &&
            m.params.targetInfo.targetId !== page.targetId)
          resolve(m.params.targetInfo);
      });
    });
    await tapRef(page, kTermsLink);
    const tab = await Promise.race([opened, sleep(5000).then(() => null)]);
    check(tab !== null, "the terms link opened a new tab");
    if (tab) await browser.send("Target.closeTarget", { targetId: tab.targetId });
    await sleep(500);
    await tapRef(page, kConsentToggle);
    await sleep(500);
    await tapRef(page, kConsentOk);
    await page.waitFor(logHas("[page] sound started after the first tap"), 10000, "the sound to start");
    check((await logTime(page, "[page] sound started")) >= firstTap, "the sound started after the first tap");
    await page.waitFor(logHas("[RunGameManager] Stage構築"), 30000, "the stage build");
    for (const line of ["[RunGameManager] Stage構築", "[RunGameManager] stage 1: row 0 of the stage table, stageId:0"])
      check(await page.evaluate(logHas(line)), `stage build: "${line}"`);
    const consented = await userData(page);
    check(consented && consented.consentPrivacyPolicyVersion === 1 && consented.isTrackingEnable === true,
          `consent stored: ${JSON.stringify(consented)}`);

    // A held drag, left and right for a few seconds, counting the page's frames meanwhile.
    await sleep(1500);
    await page.evaluate("window.skilletFrames = 0; (function count() { skilletFrames++; requestAnimationFrame(count); })(); 0");
    const start = Date.now();
    const [cx, cy] = toPage(page, [360, 300]);
    await page.pointer("down", cx, cy);
    for (let i = 0; i < 140; ++i) {
      await page.pointer("move", cx + Math.sin(i / 6) * width * 0.25, cy);
      await sleep(50);
    }
    await page.pointer("up", cx, cy);
    const seconds = (Date.now() - start) / 1000;
    const fps = (await page.evaluate("skilletFrames")) / seconds;
    console.log(`     ${fps.toFixed(1)} frames per second over ${seconds.toFixed(1)} s of play`);
    // The pan ran down the track under the drag into the first zone.
    await page.waitFor(logHas("enter CornShower by Player"), 10000, "the pan to reach the first zone");
    check(true, "the pan ran into the first zone under the held drag");

    // The opt-out in the settings window.
    await tapRef(page, kSettingsButton);
    await sleep(1200);
    await tapRef(page, kOptoutToggle);
    await sleep(800);
    await tapRef(page, kOptoutClose);
    await sleep(1500);
    const optedOut = await userData(page);
    check(optedOut && optedOut.isTrackingEnable === false, `opt-out stored: ${JSON.stringify(optedOut)}`);

    for (const round of [1, 2]) {
      await page.reload();
      await page.waitFor(logHas("first frame of Preload shown"), 60000, "the first frame after a reload");
      await sleep(1500);
      const kept = await userData(page);
      check(kept && kept.consentPrivacyPolicyVersion === 1 && kept.isTrackingEnable === false,
            `reload ${round}: consent and opt-out kept: ${JSON.stringify(kept)}`);
      check(await page.evaluate(logHas("[GDDBuilder] user_data build done")) &&
              !(await page.evaluate(logHas("[GDDBuilder] user_data save start"))),
            `reload ${round}: a later start, the save file read back`);
      await page.waitFor(logHas("[RunGameManager] Stage構築"), 30000, "the stage build without the consent window");
    }
    return fps;
  } finally {
    await browser.close();
  }
}

async function screenshotAgainstNative(url) {
  const work = mkdtempSync(join(tmpdir(), "skillet-web-shot-"));
  try {
    writeFileSync(join(work, "input.json"), JSON.stringify(kShotInput));
    const native = join(work, "native.png");
    // In a window (here under Xvfb), as the page: the ad stand-ins draw their banner there.
    execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1400x24", nativeSkillet, "--seed", "3", "--input", join(work, "input.json"), "--frames",
                                 String(kShotFrame + 5), "--screenshot", native, "--at-frame", String(kShotFrame),
                                 "--data-dir", join(work, "data"), "--progression"],
                 { stdio: "ignore", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    const browser = await Browser.launch();
    try {
      const page = await browser.newPage(360, 640);
      const query = `?seed=3&frames=${kShotFrame + 5}&screenshot=${kShotFrame}&input=${encodeURIComponent(JSON.stringify(kShotInput))}`;
      await page.goto(url + query);
      await page.waitFor(logHas(`screenshot of frame ${kShotFrame}`) + " || " + logHas("screenshot not written"), 60000, "the screenshot");
      const png = await page.evaluate(`skilletOutput("screenshot.png")`);
      check(png !== null, "the page wrote the game's screenshot");
      if (png === null) return;
      const web = join(work, "web.png");
      writeFileSync(web, Buffer.from(png, "base64"));
      if (process.env.SKILLET_WEB_SHOT_DIR) {
        writeFileSync(join(process.env.SKILLET_WEB_SHOT_DIR, "web.png"), Buffer.from(png, "base64"));
        execFileSync("cp", [native, join(process.env.SKILLET_WEB_SHOT_DIR, "native.png")]);
      }
      let out = "", same = true;
      try {
        out = execFileSync(pngCompare, [web, native, String(kTolerance), String(kMaxPixels)]).toString();
      } catch (e) {
        out = String(e.stdout || e);
        same = false;
      }
      check(same, `frame ${kShotFrame} against the native build's: ${out.trim()}`);
    } finally {
      await browser.close();
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

async function startTimes(url, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await Browser.launch();
    try {
      const page = await open(browser, url, 360, 640, {});
      times.push(await logTime(page, "first frame of Preload shown"));
    } finally {
      await browser.close();
    }
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to the first frame shown, ${runs} fresh loads: min ${times[0].toFixed(0)} ms, median ${times[Math.floor(runs / 2)].toFixed(0)} ms`);
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  if (!process.env.SKILLET_WEB_SHOT_ONLY) {
    await playThrough(url, "mouse", 360, 640, {});
    if (!process.env.SKILLET_WEB_PLAY_ONLY) await playThrough(url, "touch", 390, 844, { touch: true, deviceScaleFactor: 3 });
  }
  if (!process.env.SKILLET_WEB_PLAY_ONLY) await screenshotAgainstNative(url);
  const starts = Number(process.env.SKILLET_WEB_STARTS || 0);
  if (starts > 0) await startTimes(url, starts);
} catch (e) {
  failures.push(String(e.stack || e));
  console.log(`FAIL ${e.stack || e}`);
} finally {
  server.close();
}
console.log(failures.length === 0 ? "browser-test: every check passed" : `browser-test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
