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
const wasm = execFileSync("zopfli", ["--deflate", "-c", join(folder, "calculo.wasm")], { maxBuffer: 1 << 26 });
// A browser without DecompressionStream (Safari before 16.4) cannot inflate
// it: the page says so instead of blaming the file.
const program = `const calculoWasm = typeof DecompressionStream !== "function" ? null : ` +
                `new Response(new Blob([Uint8Array.from(atob("${wasm.toString("base64")}"), ` +
                `c => c.charCodeAt(0))]).stream().pipeThrough(new DecompressionStream("deflate-raw"))).arrayBuffer();\n` +
                `${read("calculo.js")}\n` +
                "const createCalculoProgram = createCalculo;\n" +
                "createCalculo = async options => {\n" +
                "  if (!calculoWasm) {\n" +
                "    window.calculoCannotRun = \"Este navegador es demasiado antiguo para calculo.html: ábralo con uno \" +\n" +
                "      \"actual (Chrome, Edge, Firefox o Safari de 2023 en adelante) o use la página en el sitio de la escuela.\";\n" +
                "    throw new Error(window.calculoCannotRun);\n" +
                "  }\n" +
                "  return createCalculoProgram({ ...options, wasmBinary: new Uint8Array(await calculoWasm) });\n" +
                "};\n";
replace(/<\/head>/, `${inlineScript(program)}\n</head>`, "</head>");

writeFileSync(`${output}.part`, page);
renameSync(`${output}.part`, output);
