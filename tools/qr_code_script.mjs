// Build tool: the QR code encoder the page carries (lean-qr, pinned by
// package-lock.json and installed by `npm ci`) as a classic script that
// defines window.calculoQr = { generate, correction }, for the site and for
// calculo.html alike (a module script could not be put inline there).
//
//   node qr_code_script.mjs OUT.js
import { existsSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const [output] = process.argv.slice(2);
if (!output) {
  console.error("usage: node qr_code_script.mjs OUT.js");
  process.exit(2);
}
const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const folder = join(root, "node_modules/lean-qr");
if (!existsSync(join(folder, "index.mjs"))) {
  console.error("qr_code_script.mjs: lean-qr is not installed: run `npm ci` in the project's folder first");
  process.exit(1);
}
const module = readFileSync(join(folder, "index.mjs"), "utf8");
// The module's one export statement, at its end: export{e as correction,P as generate,b as mode};
const exported = /export\s*\{([^}]*)\};?\s*$/.exec(module);
if (!exported) throw new Error(`${folder}/index.mjs has no export statement at its end`);
const names = Object.fromEntries(exported[1].split(",").map(pair => pair.trim().split(/\s+as\s+/)).map(([local, name]) => [name ?? local, local]));
for (const name of ["generate", "correction"]) {
  if (!names[name]) throw new Error(`lean-qr exports no ${name}`);
}
const licence = readFileSync(join(folder, "LICENSE"), "utf8").trim().replaceAll("*/", "* /");
const script = [
  `/* lean-qr ${JSON.parse(readFileSync(join(folder, "package.json"), "utf8")).version}, made a classic script by tools/qr_code_script.mjs.`,
  "", licence, "*/",
  `window.calculoQr = (() => {${module.slice(0, exported.index)}`,
  `return { generate: ${names.generate}, correction: ${names.correction} };`,
  "})();",
  "",
].join("\n");
writeFileSync(`${output}.part`, script);
renameSync(`${output}.part`, output);
