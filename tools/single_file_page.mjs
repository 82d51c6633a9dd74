// Build tool: the site's page as one self-contained file that runs opened
// from a disk, a USB stick or a learning platform. The program's script
// goes inline, its .wasm inline deflated (by zopfli) and as base64 (the browser
// inflates it and hands it to the program as its wasmBinary, so nothing is
// fetched), the page's own scripts and icon inline; what only a served
// site has (the manifest, the offline worker, «Compartir», whose link
// needs an address others can open) is left out.
//
//   node single_file_page.mjs SITE_FOLDER OUT.html
import { execFileSync } from "node:child_process";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [folder, output] = process.argv.slice(2);
if (!folder || !output) {
  console.error("usage: node single_file_page.mjs SITE_FOLDER OUT.html");
  process.exit(2);
}
const read = name => readFileSync(join(folder, name));

// A script's text may not hold its own end tag.
const inlineScript = text => `<script>${String(text).replace(/<\/(script)/gi, "<\\/$1")}</script>`;

// The page's own comments, whole lines of its scripts, are for its
// developers: left out of the one file, which is sent around (a licence
// stays, in a block comment).
const withoutComments = text => String(text).replace(/^[ \t]*\/\/.*\n/gm, "");
let page = withoutComments(read("index.html"));
const replace = (pattern, by, what) => {
  if (!pattern.test(page)) throw new Error(`index.html has no ${what}`);
  page = page.replace(pattern, by);
};
// Elements marked data-site-only belong to the served site alone.
page = page.replace(/<(link|script)\b[^>]*\bdata-site-only\b[^>]*>(\s*<\/script>)?\n?/g, "");
page = page.replace(/<script src="([\w.-]+)"><\/script>/g, (_, name) => inlineScript(withoutComments(read(name))));
replace(/href="icon\.svg"/, `href="data:image/svg+xml;base64,${read("icon.svg").toString("base64")}"`, "icon.svg link");
// The program before the page's script, which finds createCalculo defined;
// the program starts once its .wasm is inflated.
// zopfli's deflate is some 6% smaller than zlib's best.
const wasmFile = read("calculo.wasm");
const wasm = execFileSync("zopfli", ["--deflate", "-c", join(folder, "calculo.wasm")], { maxBuffer: 1 << 26 });
// FNV-1a over the .wasm: deflate keeps no check of its own, and a file
// copied badly must say that it is damaged.
const checksum = bytes => bytes.reduce((hash, byte) => Math.imul(hash ^ byte, 0x01000193) >>> 0, 0x811c9dc5);
// A browser without DecompressionStream (Safari before 16.4) cannot inflate
// it: the page says so instead of blaming the file.
const program = "const inflateCalculoWasm = () => new Response(new Blob([Uint8Array.from(" +
                `atob("${wasm.toString("base64")}"), c => c.charCodeAt(0))]).stream()` +
                '.pipeThrough(new DecompressionStream("deflate-raw"))).arrayBuffer();\n' +
                `${read("calculo.js")}\n` +
                "const createCalculoProgram = createCalculo;\n" +
                "createCalculo = async options => {\n" +
                "  if (typeof DecompressionStream !== \"function\") {\n" +
                "    window.calculoCannotRun = \"Este navegador es demasiado antiguo para calculo.html: ábralo con uno \" +\n" +
                "      \"actual (Chrome, Edge, Firefox o Safari de 2023 en adelante) o use la página en el sitio de la escuela.\";\n" +
                "    throw new Error(window.calculoCannotRun);\n" +
                "  }\n" +
                "  const wasmBinary = new Uint8Array(await inflateCalculoWasm());\n" +
                `  if (wasmBinary.reduce((hash, byte) => Math.imul(hash ^ byte, 0x01000193) >>> 0, 0x811c9dc5) !== ${checksum(wasmFile)}) {\n` +
                "    throw new Error(\"calculo.wasm inflated to other bytes\");\n" +
                "  }\n" +
                "  return createCalculoProgram({ ...options, wasmBinary });\n" +
                "};\n" +
                "createCalculo.build = createCalculoProgram.build;\n";

replace(/<\/head>/, `${inlineScript(program)}\n</head>`, "</head>");

// The first script, before all others, checks the text of each (FNV-1a of
// its UTF-16 units) once the page is read: a changed byte, or a file cut
// short, says that the file is damaged, whatever else is left of the page.
// The page says the same when the program does not inflate or compile
// (window.calculoSingleFile).
const texts = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map(([, text]) => text);
const textChecksum = text => {
  let hash = 0x811c9dc5;
  for (let at = 0; at < text.length; ++at) hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193) >>> 0;
  return hash;
};
const guard = `(() => {
  const damaged = "Este archivo calculo.html está dañado (le falta una parte o algo en él cambió): cópielo de nuevo " +
    "de donde vino (el correo, la memoria USB o la plataforma de la escuela).";
  window.calculoSingleFile = { damaged };
  const expected = "${texts.map(textChecksum).join(",")}";
  const checksum = text => {
    let hash = 0x811c9dc5;
    for (let at = 0; at < text.length; ++at) hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193) >>> 0;
    return hash;
  };
  addEventListener("DOMContentLoaded", () => {
    if ([...document.scripts].slice(1).map(script => checksum(script.text)).join(",") === expected) return;
    const notice = document.createElement("p");
    notice.setAttribute("role", "alert");
    notice.style.cssText = "position: fixed; inset: 0 0 auto 0; z-index: 9; margin: 0; padding: 16px; " +
      "background: #000; color: #fff; font: 20px sans-serif";
    notice.textContent = damaged;
    (document.body ?? document.documentElement).append(notice);
    document.getElementById("carga")?.remove();
    if (window.calculoPage) window.calculoPage.ended = true;
  });
})();`;
replace(/<script>/, `${inlineScript(guard)}\n<script>`, "script");

writeFileSync(`${output}.part`, page);
renameSync(`${output}.part`, output);
