// An X server of its own for a browser that needs a display (WebKitGTK),
// started as tests/lib/xvfb.sh starts one for the shell tests: a display
// number at random far from the low ones desktops use, -displayfd to know
// when it accepts clients (a number taken makes Xvfb end at once, and
// another is tried), -noreset so that it does not start afresh between
// clients, run in a temporary folder where any keymap it compiles lands.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

function startOnce(number, folder, seconds) {
  const server = spawn("Xvfb", [`:${number}`, "-displayfd", "3", "-screen", "0", "3840x2400x24", "-nolisten", "tcp",
                                "-noreset"], { cwd: folder, stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let messages = "";
  server.stderr.on("data", text => { messages += text; });
  return new Promise(done => {
    const timer = setTimeout(() => { server.kill("SIGTERM"); done({ messages: `${messages}no answer in ${seconds} s` }); },
                             seconds * 1000);
    server.stdio[3].on("data", () => { clearTimeout(timer); done({ server }); });
    server.on("error", error => { clearTimeout(timer); done({ messages: String(error) }); });
    server.on("exit", () => { clearTimeout(timer); done({ messages }); });
  });
}

// Returns { display: ":N", stop() }; stop ends the server with SIGTERM, as
// a desktop ends, since one killed outright leaves its lock behind.
export async function startXvfb(seconds = 30) {
  const folder = mkdtempSync(join(tmpdir(), "calculo-xvfb-"));
  let reasons = "";
  for (let tries = 0; tries < 10; ++tries) {
    const number = 1000 + Math.floor(Math.random() * 9000);
    const { server, messages } = await startOnce(number, folder, seconds);
    if (server) {
      // Ended with the tests, however they end.
      const endWithTests = () => server.kill("SIGTERM");
      process.once("exit", endWithTests);
      server.once("exit", () => process.removeListener("exit", endWithTests));
      return {
        display: `:${number}`,
        stop: () => new Promise(done => {
          server.once("exit", () => { rmSync(folder, { recursive: true, force: true }); done(); });
          server.kill("SIGTERM");
        }),
      };
    }
    reasons += `:${number}: ${messages.trim()}\n`;
  }
  rmSync(folder, { recursive: true, force: true });
  throw new Error(`Xvfb did not start (package xvfb):\n${reasons}`);
}
