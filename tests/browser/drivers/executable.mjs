// Where a browser's or a driver's program is: the first of names on PATH.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";

export function executableOnPath(names, debianPackage) {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of names) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch { /* not in this folder */ }
    }
  }
  throw new Error(`${names[0]} is not on PATH (Debian package ${debianPackage})`);
}
