// Pictures of a previewed page for the README, taken by the same browser as the tests:
//   node pictures.mjs PAGE.html OUT-PREFIX [SELECTOR]
// writes OUT-PREFIX-light.png and OUT-PREFIX-dark.png: the top of the page, or with SELECTOR the
// part of the page that holds every element it matches.
import { launch, open } from './support.mjs';

const [page, prefix, selector] = process.argv.slice(2);
if (!page || !prefix) {
  console.error('usage: node pictures.mjs PAGE.html OUT-PREFIX [SELECTOR]');
  process.exit(2);
}
const browser = await launch();
try {
  for (const colorScheme of ['light', 'dark']) {
    const view = await open(browser, page, { colorScheme, viewport: { width: 1000, height: 1250 } });
    if (view.events.length) throw new Error(`${colorScheme}: ${view.events.join('; ')}`);
    let clip;
    if (selector) {
      clip = await view.page.evaluate((query) => {
        const boxes = [...document.querySelectorAll(query)].map((e) => e.getBoundingClientRect());
        if (!boxes.length) return null;
        const left = Math.min(...boxes.map((b) => b.left)) - 16, top = Math.min(...boxes.map((b) => b.top)) + scrollY - 16;
        const right = Math.max(...boxes.map((b) => b.right)) + 16, bottom = Math.max(...boxes.map((b) => b.bottom)) + scrollY + 16;
        return { x: Math.max(0, left), y: Math.max(0, top), width: right - Math.max(0, left), height: bottom - Math.max(0, top) };
      }, selector);
      if (!clip) throw new Error(`nothing matches ${selector}`);
    }
    await view.page.screenshot({ path: `${prefix}-${colorScheme}.png`, fullPage: Boolean(clip), clip: clip ?? undefined });
    await view.close();
  }
} finally {
  await browser.close();
}
