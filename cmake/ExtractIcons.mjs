// Writes the icons named in a list as SVG files, from an icon set in one JSON file:
//
//   node ExtractIcons.mjs ICONS.json NAMES.txt FOLDER
//
// The set holds {width, height, icons: {NAME: {body, width?, height?, left?, top?}}, aliases: {NAME: {parent}}}, where
// a body is the inside of an <svg> painted in currentColor. Each file gets its viewBox and a white fill, so that a
// tint multiplies the icon into any colour. Files whose text is unchanged are left alone, and SVG files of the folder
// that the list no longer names are removed. An unknown name fails the run, naming every one.
import fs from "node:fs";
import path from "node:path";

const [setFile, namesFile, folder] = process.argv.slice(2);
if (!folder) {
    console.error("usage: node ExtractIcons.mjs ICONS.json NAMES.txt FOLDER");
    process.exit(2);
}

const set = JSON.parse(fs.readFileSync(setFile, "utf8"));
const names = fs
    .readFileSync(namesFile, "utf8")
    .split("\n")
    .map((line) => line.replace(/#.*/, "").trim())
    .filter((line) => line !== "");

// An alias with a turn or a mirror of its own would need a transform; this set has none, so such an alias is refused.
function Find(name) {
    for (let depth = 0; depth < 8; ++depth) {
        if (Object.hasOwn(set.icons, name)) return set.icons[name];
        const alias = set.aliases?.[name];
        if (!alias || alias.rotate || alias.hFlip || alias.vFlip) return undefined;
        name = alias.parent;
    }
    return undefined;
}

const problems = [];
const files = new Map();
for (const name of names) {
    // A name becomes a file name, so it may hold nothing that leaves the folder.
    if (!/^[a-z0-9]+(-[a-z0-9]+)*$/.test(name)) {
        problems.push(`"${name}" is no icon name`);
        continue;
    }
    const icon = Find(name);
    if (!icon) {
        problems.push(`the icon set has no "${name}"`);
        continue;
    }
    const width = icon.width ?? set.width ?? 16;
    const height = icon.height ?? set.height ?? 16;
    const box = `${icon.left ?? set.left ?? 0} ${icon.top ?? set.top ?? 0} ${width} ${height}`;
    const body = icon.body.replaceAll("currentColor", "#ffffff");
    files.set(
        `${name}.svg`,
        `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="${box}" fill="#ffffff">` +
            `${body}</svg>\n`,
    );
}
if (problems.length) {
    for (const problem of problems) console.error(`${namesFile}: ${problem}`);
    process.exit(1);
}

fs.mkdirSync(folder, { recursive: true });
for (const entry of fs.readdirSync(folder)) {
    if (entry.endsWith(".svg") && !files.has(entry)) fs.rmSync(path.join(folder, entry));
}
for (const [file, text] of files) {
    const target = path.join(folder, file);
    if (fs.existsSync(target) && fs.readFileSync(target, "utf8") === text) continue;
    fs.writeFileSync(`${target}.part`, text);
    fs.renameSync(`${target}.part`, target);
}
fs.writeFileSync(path.join(folder, ".extracted"), `${files.size} icons\n`);
