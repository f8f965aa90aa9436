// Runs clang-tidy over the project's .cpp files, several at once, with the flags a build folder compiled them with:
//
//   node tools/checks/tidy.mjs [--jobs N] [BUILD_FOLDER]      (build/release by default)
//
// The precompiled header is read as the plain header it is made of, so that the check doesn't depend on that file's
// state. A file that passed is remembered by a digest of its preprocessed text (comments kept, for NOLINT), its
// flags, the configuration and the tool's version, and is not checked again until one of them changes.
import { spawn } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const TIDY = "clang-tidy-19";
const FOLDERS = ["src", "tools", "tests", "bench"];

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
let jobs = Math.min(os.cpus().length, 8);
let build = path.join(root, "build/release");
for (const rest = process.argv.slice(2); rest.length; ) {
    const argument = rest.shift();
    if (argument === "--jobs") jobs = Math.max(1, Number.parseInt(rest.shift(), 10) || 1);
    else build = path.resolve(argument);
}

// The words of a command line as CMake writes it: blanks separate, quotes and backslashes escape.
function Words(command) {
    const words = [];
    let word = null;
    for (let i = 0; i < command.length; ++i) {
        const c = command[i];
        if (c === " " || c === "\t") {
            if (word !== null) words.push(word);
            word = null;
        } else if (c === "\\" && i + 1 < command.length) {
            word = (word ?? "") + command[++i];
        } else if (c === '"' || c === "'") {
            const end = command.indexOf(c, i + 1);
            word = (word ?? "") + command.slice(i + 1, end < 0 ? command.length : end);
            i = end < 0 ? command.length : end;
        } else {
            word = (word ?? "") + c;
        }
    }
    if (word !== null) words.push(word);
    return words;
}

// Drops the precompiled header and reads its source header instead.
function WithoutPch(words) {
    const kept = [];
    for (let i = 0; i < words.length; ++i) {
        const [a, b, c, d] = words.slice(i, i + 4);
        if (a === "-Xclang" && b === "-include-pch" && c === "-Xclang") {
            i += 3;
        } else if (a === "-Xclang" && b === "-include" && c === "-Xclang") {
            kept.push("-include", d);
            i += 3;
        } else if (a !== "-Winvalid-pch" && a !== "-fpch-instantiate-templates") {
            kept.push(a);
        }
    }
    return kept;
}

function Run(program, words, directory) {
    return new Promise((resolve) => {
        const child = spawn(program, words, { cwd: directory });
        const out = [];
        child.stdout.on("data", (chunk) => out.push(chunk));
        child.stderr.on("data", (chunk) => out.push(chunk));
        child.on("error", (error) => resolve({ code: -1, text: `${program}: ${error.message}` }));
        child.on("close", (code) => resolve({ code, text: Buffer.concat(out).toString() }));
    });
}

function Configurations(file) {
    const texts = [];
    for (let folder = path.dirname(file); folder.startsWith(root); folder = path.dirname(folder)) {
        const config = path.join(folder, ".clang-tidy");
        if (fs.existsSync(config)) texts.push(config, fs.readFileSync(config, "utf8"));
        if (folder === root) break;
    }
    return texts;
}

const database = path.join(build, "compile_commands.json");
if (!fs.existsSync(database)) {
    console.error(`clang-tidy: ${path.relative(root, database)} is missing; configure that build first`);
    process.exit(1);
}
const ours = FOLDERS.map((folder) => path.join(root, folder) + path.sep);
const entries = JSON.parse(fs.readFileSync(database, "utf8"))
    .map((entry) => ({ ...entry, file: path.resolve(entry.directory, entry.file) }))
    .filter((entry) => entry.file.endsWith(".cpp") && ours.some((folder) => entry.file.startsWith(folder)))
    .map((entry) => ({
        directory: entry.directory,
        file: entry.file,
        arguments: WithoutPch(entry.arguments ?? Words(entry.command)),
    }))
    .sort((a, b) => (a.file < b.file ? -1 : 1));
if (entries.length === 0) {
    console.error("clang-tidy: the build folder names none of the project's files");
    process.exit(1);
}

const tidyFolder = path.join(build, "tidy");
const passedFolder = path.join(tidyFolder, "passed");
fs.mkdirSync(passedFolder, { recursive: true });
fs.writeFileSync(path.join(tidyFolder, "compile_commands.json"), JSON.stringify(entries, null, 1));

const version = await Run(TIDY, ["--version"], root);
if (version.code !== 0) {
    console.error(`clang-tidy: cannot run ${TIDY}: ${version.text.trim()}`);
    process.exit(1);
}

async function Check(entry) {
    const compiler = entry.arguments[0];
    const flags = entry.arguments.slice(1);
    const preprocess = [];
    for (let i = 0; i < flags.length; ++i) {
        if (flags[i] === "-o") ++i;
        else if (flags[i] !== "-c" && flags[i] !== entry.file) preprocess.push(flags[i]);
    }
    const text = await Run(compiler, [...preprocess, "-E", "-C", "-o", "-", entry.file], entry.directory);
    const digest = crypto.createHash("sha256");
    for (const part of [version.text, ...Configurations(entry.file), JSON.stringify(entry.arguments), text.text]) {
        digest.update(part).update("\0");
    }
    const passed = path.join(passedFolder, digest.digest("hex"));
    if (text.code === 0 && fs.existsSync(passed)) return { entry, remembered: true };

    const result = await Run(TIDY, ["-p", tidyFolder, "--quiet", entry.file], root);
    if (result.code === 0 && text.code === 0) fs.writeFileSync(passed, "");
    return { entry, failed: result.code !== 0, text: result.text };
}

const results = [];
let next = 0;
async function Worker() {
    while (next < entries.length) {
        const result = await Check(entries[next++]);
        if (result.failed) {
            const text = result.text.replace(/^\d+ warnings? (and \d+ errors? )?generated\.\n/gm, "");
            process.stderr.write(`\n${path.relative(root, result.entry.file)}:\n${text}`);
        }
        results.push(result);
    }
}
await Promise.all(Array.from({ length: Math.min(jobs, entries.length) }, Worker));

const failed = results.filter((result) => result.failed).length;
const remembered = results.filter((result) => result.remembered).length;
if (failed) {
    console.error(`clang-tidy: ${failed} of ${entries.length} files have findings`);
    process.exit(1);
}
console.log(`clang-tidy: ${entries.length} files clean (${remembered} unchanged since they last passed)`);
