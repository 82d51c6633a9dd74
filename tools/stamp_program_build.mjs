// Build tool: marks calculo.js and calculo.wasm as one build, so that the
// page can tell when a server hands it the two of different builds (a site
// half published): the same name, made of a hash of both, goes into the
// .wasm as its custom section "calculo_build" and into the .js as
// createCalculo.build. Run after each link; running it again changes
// nothing.
//
//   node stamp_program_build.mjs PROGRAM.js PROGRAM.wasm
import { createHash } from "node:crypto";
import { readFileSync, renameSync, writeFileSync } from "node:fs";

const [script, binary] = process.argv.slice(2);
if (!script || !binary) {
  console.error("usage: node stamp_program_build.mjs PROGRAM.js PROGRAM.wasm");
  process.exit(2);
}
const sectionName = "calculo_build";

// LEB128, as the wasm format writes lengths.
function unsigned(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return bytes;
}

function readUnsigned(bytes, at) {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value |= (byte & 0x7f) << shift;
    shift += 7;
  } while (byte & 0x80);
  return { value: value >>> 0, at };
}

// The module without a build section of its own at its end.
function withoutStamp(module) {
  let at = 8, last = null;
  while (at < module.length) {
    const start = at;
    const id = module[at++];
    const size = readUnsigned(module, at);
    at = size.at + size.value;
    if (id === 0) {
      const name = readUnsigned(module, size.at);
      if (module.toString("utf8", name.at, name.at + name.value) === sectionName) last = at === module.length ? start : last;
    }
  }
  return last === null ? module : module.subarray(0, last);
}

const stampLine = /\ncreateCalculo\.build = "[0-9a-f]+";\n$/;
const program = readFileSync(script, "utf8").replace(stampLine, "\n");
const module = withoutStamp(readFileSync(binary));
const build = createHash("sha256").update(program).update(module).digest("hex").slice(0, 16);

const name = Buffer.from(sectionName);
const body = Buffer.concat([Buffer.from(unsigned(name.length)), name, Buffer.from(build)]);
const section = Buffer.concat([Buffer.from([0]), Buffer.from(unsigned(body.length)), body]);
writeFileSync(`${binary}.part`, Buffer.concat([module, section]));
renameSync(`${binary}.part`, binary);
writeFileSync(`${script}.part`, `${program.replace(/\n?$/, "\n")}createCalculo.build = "${build}";\n`);
renameSync(`${script}.part`, script);
