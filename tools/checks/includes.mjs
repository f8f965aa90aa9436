// Checks that includes point only downward between the libraries of src/, as docs/architecture.md draws them:
//
//   node tools/checks/includes.mjs [ROOT]
//
// Within src/, a header of ours is included by its full path ("engine/scene/Time.h"), and only from a library that
// may use it. game/ and rules/ take nothing from outside but the standard library. Tests, tools and benchmarks may
// include anything. A new folder of src/ fails the check until it has its row here and in the document.
import fs from "node:fs";
import path from "node:path";

const MAY_INCLUDE = {
    base: [],
    rules: ["base"],
    engine: ["base"],
    game: ["engine", "rules", "base"],
    scenes: ["game", "engine", "rules", "base"],
    host: ["engine", "base"],
    server: ["rules", "base"],
    apps: ["server", "host", "scenes", "game", "engine", "rules", "base"],
};
const STANDARD_ONLY = new Set(["game", "rules"]);
const SOURCE = /\.(h|hpp|cpp|inl)$/;
const INCLUDE = /^\s*#\s*include\s*([<"])([^">]+)[">]/;

const root = path.resolve(process.argv[2] ?? path.join(path.dirname(new URL(import.meta.url).pathname), "../.."));
const src = path.join(root, "src");

function Entries(folder) {
    return fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1));
}

function* FilesBelow(folder) {
    for (const entry of Entries(folder)) {
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) yield* FilesBelow(full);
        else if (SOURCE.test(entry.name)) yield full;
    }
}

const problems = [];
let files = 0;
for (const entry of Entries(src)) {
    if (!entry.isDirectory()) continue;
    const library = entry.name;
    if (!Object.hasOwn(MAY_INCLUDE, library)) {
        problems.push(`src/${library}/: no library that the include rules know; give it a row in ` +
            `tools/checks/includes.mjs and docs/architecture.md`);
        continue;
    }
    const allowed = new Set([library, ...MAY_INCLUDE[library]]);
    for (const file of FilesBelow(path.join(src, library))) {
        ++files;
        const where = path.relative(root, file);
        fs.readFileSync(file, "utf8").split("\n").forEach((line, index) => {
            const match = INCLUDE.exec(line);
            if (!match) return;
            const [, bracket, header] = match;
            const first = header.split("/")[0];
            const ours = header.includes("/") && Object.hasOwn(MAY_INCLUDE, first);
            const at = `${where}:${index + 1}`;
            if (ours && !allowed.has(first)) {
                const may = MAY_INCLUDE[library].length ? MAY_INCLUDE[library].join(", ") : "nothing of ours";
                problems.push(`${at}: ${library} may not include ${header} (it may include ${may})`);
            } else if (bracket === '"' && !ours) {
                problems.push(`${at}: "${header}" is no full path from src/ to a header of ours`);
            } else if (bracket === "<" && STANDARD_ONLY.has(library) && /[/.]/.test(header)) {
                problems.push(`${at}: ${library} uses the standard library and our own headers only, not <${header}>`);
            }
        });
    }
}

for (const problem of problems) console.error(problem);
if (problems.length) {
    console.error(`includes: ${problems.length} wrong in ${files} files`);
    process.exit(1);
}
console.log(`includes: ${files} files point only downward`);
