// A file the page saves (a link with download, clicked by the page), read
// in the page itself: for the drivers that cannot hand over the browser's
// downloads. The page's link is taken before the browser sees it, so no
// file lands anywhere.
export async function savedFromPage(page, action) {
  await page.evaluate(() => {
    if (window.calculoSaved) return;
    window.calculoSaved = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.hasAttribute("download")) return click.call(this);
      const name = this.download;
      window.calculoSaved.push(fetch(this.href).then(answer => answer.arrayBuffer()).then(buffer => {
        const bytes = new Uint8Array(buffer);
        let binary = "";
        for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return { name, base64: btoa(binary) };
      }));
      return undefined;
    };
  });
  const before = await page.evaluate(() => window.calculoSaved.length);
  await (typeof action === "function" ? action() : page.click(action));
  await page.waitFor(count => window.calculoSaved.length > count, before);
  const { name, base64 } = await page.evaluate(count => window.calculoSaved[count], before);
  return { name, bytes: Buffer.from(base64, "base64") };
}
