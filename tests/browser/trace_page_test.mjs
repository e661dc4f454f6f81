// The trace page in a real browser: Debian's chromium, headless, driven through its DevTools
// protocol. For each expression the programs are run twice, for the JSON trace and for the page;
// the page is opened from a file:// path with every request intercepted, walked with Next, Back
// and the arrow keys, and at every step its stacks, output and marked token are compared with the
// JSON trace's step. A refused expression shows its message and a caret under the place. One step
// is kept as a screenshot at 360x740 in the artefacts folder.
//
//   node trace_page_test.mjs --exprcalc BIN --exprpfx BIN --artefacts DIR [--chromium BIN]
import { execFileSync, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ["exprcalc", "exprpfx", "artefacts"]) {
  if (!options[name]) throw new Error(`--${name} is missing`);
  options[name] = resolve(options[name]);
}
const chromium = options.chromium || "/usr/bin/chromium";

let passed = 0;
let failed = 0;
const failures = [];
function check(condition, what) {
  if (condition) return;
  failures.push(what);
  throw new Error(what);
}
function equal(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  check(a === e, `${what}: ${a}, expected ${e}`);
}

const work = mkdtempSync(join(tmpdir(), "trace-page-"));
mkdirSync(options.artefacts, { recursive: true });

// Runs a program in `dir`; its exit code and standard output.
function run(program, args, dir) {
  const result = spawnSync(program, args, { cwd: dir, encoding: "utf8", maxBuffer: 64 << 20 });
  if (result.error) throw result.error;
  return { code: result.status, out: result.stdout, err: result.stderr };
}

// The JSON trace and the page of one expression (exprcalc) or token file (exprpfx).
function makeCase(name, program, args, tokenFile) {
  const dir = join(work, name);
  mkdirSync(dir);
  if (tokenFile !== undefined) writeFileSync(join(dir, "lexKif.txt"), Buffer.from(tokenFile, "latin1"));
  const json = run(options[program], ["--trace", "--json", ...args], dir);
  const html = run(options[program], ["--trace", "--html", ...args], dir);
  equal(html.code, json.code, `${name}: the page's exit code is the JSON trace's`);
  check(html.out.startsWith("<!DOCTYPE html>"), `${name}: the page starts with its doctype`);
  const path = join(dir, "trace.html");
  writeFileSync(path, html.out);
  return { name, program, args, trace: JSON.parse(json.out), html: html.out, url: pathToFileURL(path).href };
}

// ---- What the page's file holds ---------------------------------------------------------------

function checkFile(c) {
  const scripts = [...c.html.matchAll(/<script>([\s\S]*?)<\/script>/g)];
  const styles = [...c.html.matchAll(/<style>([\s\S]*?)<\/style>/g)];
  equal(scripts.length, 1, `${c.name}: one script`);
  equal(styles.length, 1, `${c.name}: one style`);
  equal((c.html.match(/<script/g) || []).length, 1, `${c.name}: no other script element`);
  const script = scripts[0][1];
  check(!/<\/script|<!--|<script/i.test(script), `${c.name}: nothing in the script can close it`);
  const start = script.indexOf("const PAGE = ");
  const embedded = script.slice(start, script.indexOf(";\n", start));
  check(start >= 0 && embedded.length > 20, `${c.name}: the embedded trace`);
  check(!/[<>&]/.test(embedded), `${c.name}: the embedded JSON has no raw < > &`);
  const policy = c.html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  check(policy, `${c.name}: a content policy`);
  const hash = (text) => createHash("sha256").update(text, "utf8").digest("base64");
  equal(policy[1], `default-src 'none'; script-src 'sha256-${hash(script)}'; style-src ` +
    `'sha256-${hash(styles[0][1])}'; base-uri 'none'; form-action 'none'`, `${c.name}: the policy`);
  check(!/\son[a-z]+\s*=/i.test(c.html.replace(scripts[0][0], "")),
    `${c.name}: no event-handler attribute`);
  check(!/(src|href)\s*=/i.test(c.html.replace(scripts[0][0], "")), `${c.name}: nothing linked`);
}

// ---- The page in the browser ------------------------------------------------------------------

// The page's state: the phase and step shown, the marked token, the stack and the output boxes.
async function readState(page) {
  return page.evaluate(() => {
    const texts = (id) => [...document.querySelectorAll(`#${id} > li`)].map((item) => item.textContent);
    const stepper = document.getElementById("stepper");
    const active = document.querySelectorAll("#text .active");
    return {
      phase: stepper.dataset.phase,
      step: Number(stepper.dataset.step),
      active: [...active].map((item) => item.textContent),
      activeCurrent: [...active].every((item) => item.getAttribute("aria-current") === "true"),
      stack: texts("stack"),
      output: document.getElementById("output-area").hidden ? null : texts("output"),
      rule: document.getElementById("rule").textContent,
      result: document.getElementById("result").hidden ? null : document.getElementById("result").textContent,
      back: document.getElementById("back").disabled,
      next: document.getElementById("next").disabled,
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    };
  });
}

// Whether the case's page is in English (--lang en); Hungarian otherwise, as the screens.
function inEnglish(c) {
  const at = c.args.indexOf("--lang");
  return at >= 0 && c.args[at + 1] === "en";
}

// The steps the page should show, from the JSON trace: the conversion's, then the evaluation's
// and its end, whose result is worded in `english` or in Hungarian.
function expectedSteps(trace, english) {
  const steps = trace.conversion.map((step, index) => ({
    phase: "conversion", step: index + 1, stack: step.stack, output: step.output,
    active: step.column === null ? [] : [tokenCharacters(trace, step.column)],
  }));
  if (!trace.evaluation) return steps;
  trace.evaluation.forEach((step, index) => steps.push({
    phase: "evaluation", step: index + 1, stack: step.stack.map((value) => value.trim()), output: null,
    active: [trace.substituted[index].text],
  }));
  const last = trace.evaluation.at(-1);
  steps.push({
    phase: "evaluation", step: trace.evaluation.length + 1, output: null,
    active: trace.fault && trace.fault.step ? [trace.substituted[trace.fault.step - 1].text] : [],
    stack: last ? last.stack.map((value) => value.trim()) : [],
    result: trace.fault ? `${english ? "Fault" : "Hiba"}: ${trace.fault.message}`
      : `${english ? "Value" : "Érték"}: ${trace.value.trim()}`,
  });
  return steps;
}

// The characters of the text that the token at `column` spans.
function tokenCharacters(trace, column) {
  const text = Array.from(trace.expression ?? trace.tokens.map((token) => token.text).join(""));
  const index = trace.tokens.findIndex((token) => token.column === column);
  const end = index + 1 < trace.tokens.length ? trace.tokens[index + 1].column - 1 : text.length;
  return text.slice(column - 1, end).join("");
}

async function expectStep(page, c, expected, k, how) {
  const state = await readState(page);
  const where = `${c.name}, step ${k + 1} (${how})`;
  equal([state.phase, state.step], [expected[k].phase, expected[k].step], `${where}: phase and step`);
  equal(state.stack, expected[k].stack, `${where}: the stack`);
  equal(state.output, expected[k].output, `${where}: the output`);
  equal(state.active, expected[k].active, `${where}: the marked token`);
  check(state.activeCurrent, `${where}: the marked token is the current one for a reader`);
  if (expected[k].result) equal(state.result, expected[k].result, `${where}: the result`);
  check(state.rule.length > 0 && !/\{\w+\}|undefined/.test(state.rule), `${where}: the rule in words: ${state.rule}`);
  equal([state.back, state.next], [k === 0, k === expected.length - 1], `${where}: the buttons`);
  check(state.overflow <= 0, `${where}: no horizontal scroll at 360 pixels (${state.overflow} over)`);
}

async function openPage(browser, c) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 740 });
  const requests = [];
  const problems = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url() === c.url) return request.continue();
    requests.push(request.url());
    return request.abort();
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") problems.push(message.text());
  });
  await page.goto(c.url, { waitUntil: "load" });
  return { page, requests, problems };
}

async function walkSteps(browser, c) {
  const { page, requests, problems } = await openPage(browser, c);
  const expected = expectedSteps(c.trace, inEnglish(c));
  check(await page.$eval("#status", (status) => status.getAttribute("aria-live") === "polite"),
    `${c.name}: the step's status is announced`);
  equal(await page.$$eval("nav button", (buttons) => buttons.map((button) => button.type)), ["button", "button"],
    `${c.name}: Back and Next are buttons`);
  await expectStep(page, c, expected, 0, "opened");
  // Keyboard alone: Tab to Next, Enter.
  await page.keyboard.press("Tab");
  equal(await page.evaluate(() => document.activeElement.id), "next", `${c.name}: Tab reaches Next`);
  for (let k = 1; k < expected.length; ++k) {
    await (k === 1 ? page.keyboard.press("Enter") : page.click("#next"));
    await expectStep(page, c, expected, k, k === 1 ? "Enter on Next" : "Next");
  }
  for (let k = expected.length - 2; k >= 0; --k) {
    await page.keyboard.press("ArrowLeft");
    await expectStep(page, c, expected, k, "Left");
  }
  for (let k = 1; k < expected.length; ++k) {
    await page.keyboard.press("ArrowRight");
    await expectStep(page, c, expected, k, "Right");
  }
  await page.keyboard.press("Home");
  await expectStep(page, c, expected, 0, "Home");
  await page.keyboard.press("End");
  await expectStep(page, c, expected, expected.length - 1, "End");
  if (expected.length > 1) {
    await page.click("#back");
    await expectStep(page, c, expected, expected.length - 2, "Back");
  }
  equal(requests, [], `${c.name}: no request beyond the page's file`);
  equal(problems, [], `${c.name}: no script error and no policy violation`);
  return page;
}

async function checkRefusal(browser, c) {
  const { page, requests, problems } = await openPage(browser, c);
  const error = c.trace.error;
  const shown = await page.evaluate(() => {
    const caret = document.querySelector("#text .caret");
    return {
      stepper: document.getElementById("stepper").hidden,
      refusal: document.getElementById("refusal").hidden,
      message: document.getElementById("refusal-message").textContent,
      text: document.getElementById("text").textContent,
      carets: document.querySelectorAll("#text .caret").length,
      column: caret ? Number(caret.dataset.column) : null,
      mark: caret ? getComputedStyle(caret, "::after").content : null,
      under: caret ? caret.textContent : null,
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    };
  });
  equal([shown.stepper, shown.refusal], [true, false], `${c.name}: the refusal instead of the steps`);
  // Hungarian unless the case asks for English, as the screens.
  const code = inEnglish(c) ? `(code ${error.code})` : `(hibakód ${error.code}`;
  check(shown.message.startsWith(`${error.message} ${code}`), `${c.name}: the message: ${shown.message}`);
  check(shown.text.startsWith(c.trace.expression), `${c.name}: the text as given: ${shown.text}`);
  equal(shown.carets, error.column === null ? 0 : 1, `${c.name}: one caret where there is a place`);
  if (error.column !== null) {
    equal(shown.column, error.column, `${c.name}: the caret's column`);
    equal(shown.mark, '"^"', `${c.name}: the caret's mark`);
    equal(shown.under, Array.from(c.trace.expression)[error.column - 1] ?? "\u00a0", `${c.name}: the character above the caret`);
  }
  check(shown.overflow <= 0, `${c.name}: no horizontal scroll`);
  equal(requests, [], `${c.name}: no request beyond the page's file`);
  equal(problems, [], `${c.name}: no script error and no policy violation`);
  await page.close();
}

// ---- The cases --------------------------------------------------------------------------------

const long = "(".repeat(30) + "1+2" + ")".repeat(30) + "+" +
  Array.from({ length: 15 }, (_, i) => i + 10).join("-");
const calculatorCases = [
  ["precedence", ["-e", "1+2*3"]],
  ["parentheses", ["-e", "(1+2)*3"]],
  ["unary_minus", ["-e", "-2^2"]],
  ["power_left", ["-e", "2^3^2"]],
  ["stack_shortage", ["-e", "-SIN(X)", "X=1"]],
  ["function_with_x", ["-e", "SIN(X)*2", "X=0.5"]],
  ["parameters", ["-e", "A*X+B/(C-1)", "A=2", "B=3", "C=5", "X=4"]],
  ["division_by_zero", ["-e", "1/0"]],
  ["division_by_zero_english", ["--lang", "en", "-e", "1/0"]],
  ["long_stacks", ["-e", long]],
  ["interval", ["-e", "X^2-1", "--interval", "0", "1", "3", "--no-workfile"]],
];
const refusedCases = [
  ["refused_operator", ["-e", "2+*3"]],
  ["refused_operator_english", ["--lang", "en", "-e", "2+*3"]],
  ["refused_unclosed", ["-e", "(1+2"]],
  ["refused_less_than", ["-e", "2+(A<3)"]],
];
const stageCases = [
  ["stage_example", "2 SIN\r\n2 (\r\n1 X\r\n2 )\r\n2 +\r\n0 2\r\n2 *\r\n2 PI\r\n"],
  ["stage_unmatched_close", "1 A\r\n2 *\r\n1 B\r\n2 )\r\n2 -\r\n0 1\r\n"],
  ["stage_markup", "1 A\r\n2 <\r\n1 B\r\n2 &\r\n1 C\r\n2 >\r\n1 \x82X\t\r\n"],
];

// The page's language: Hungarian unless --lang en, as the screens; its lang attribute, a rule's
// sentence and a button's label in it.
const languageCases = [
  ["language_default", ["-e", "1+2"], "hu", "\u201e1.00\u201d egyenesen a kimenetre kerül.", "Tovább"],
  ["language_hungarian", ["--lang", "hu", "-e", "1+2"], "hu", "\u201e1.00\u201d egyenesen a kimenetre kerül.",
    "Tovább"],
  ["language_english", ["--lang", "en", "-e", "1+2"], "en", "\u201c1.00\u201d goes straight to the output.", "Next"],
];

async function checkLanguage(browser, c, language, rule, next) {
  const { page, requests, problems } = await openPage(browser, c);
  const shown = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    rule: document.getElementById("rule").textContent,
    next: document.getElementById("next").textContent,
  }));
  equal(shown, { lang: language, rule, next }, `${c.name}: the page's language`);
  equal(requests, [], `${c.name}: no request beyond the page's file`);
  equal(problems, [], `${c.name}: no script error and no policy violation`);
  await page.close();
}

const args = [
  "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", `--user-data-dir=${join(work, "profile")}`,
];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
  dumpio: false, protocolTimeout: 60000,
});

async function runCase(name, body) {
  try {
    await body();
    ++passed;
    console.log(`[ PASS ] ${name}`);
  } catch (error) {
    ++failed;
    console.log(`[ FAIL ] ${name}: ${error.message}`);
  }
}

try {
  for (const [name, programArgs] of calculatorCases) {
    await runCase(name, async () => {
      const c = makeCase(name, "exprcalc", programArgs);
      check(Array.isArray(c.trace.conversion), `${name}: the JSON trace has the conversion`);
      checkFile(c);
      const page = await walkSteps(browser, c);
      if (name === "parameters") {
        // The kept picture: a step of the conversion with operators waiting.
        await page.keyboard.press("Home");
        for (let k = 0; k < 5; ++k) await page.keyboard.press("ArrowRight");
        await page.screenshot({ path: join(options.artefacts, "trace_page_360x740.png") });
        await page.keyboard.press("End");
        await page.screenshot({ path: join(options.artefacts, "trace_page_360x740_value.png") });
      }
      await page.close();
    });
  }
  for (const [name, programArgs] of refusedCases) {
    await runCase(name, async () => {
      const c = makeCase(name, "exprcalc", programArgs);
      check(c.trace.error, `${name}: the JSON trace has the error`);
      checkFile(c);
      if (name === "refused_less_than") check(!c.html.includes("A<3"), `${name}: the text's < is escaped`);
      await checkRefusal(browser, c);
    });
  }
  for (const [name, programArgs, language, rule, next] of languageCases) {
    await runCase(name, async () => {
      const c = makeCase(name, "exprcalc", programArgs);
      checkFile(c);
      await checkLanguage(browser, c, language, rule, next);
    });
  }
  for (const [name, tokenFile] of stageCases) {
    await runCase(name, async () => {
      const c = makeCase(name, "exprpfx", ["--no-output"], tokenFile);
      checkFile(c);
      const page = await walkSteps(browser, c);
      await page.close();
    });
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}

for (const failure of failures) console.log(`  ${failure}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
