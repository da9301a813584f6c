// Pictures of a previewed page for the README, taken by the same browser as the tests:
//   node pictures.mjs PAGE.html OUT-PREFIX   writes OUT-PREFIX-light.png and OUT-PREFIX-dark.png
import { launch, open } from './support.mjs';

const [page, prefix] = process.argv.slice(2);
if (!page || !prefix) {
  console.error('usage: node pictures.mjs PAGE.html OUT-PREFIX');
  process.exit(2);
}
const browser = await launch();
try {
  for (const colorScheme of ['light', 'dark']) {
    const view = await open(browser, page, { colorScheme, viewport: { width: 1000, height: 1250 } });
    if (view.events.length) throw new Error(`${colorScheme}: ${view.events.join('; ')}`);
    await view.page.screenshot({ path: `${prefix}-${colorScheme}.png` });
    await view.close();
  }
} finally {
  await browser.close();
}
