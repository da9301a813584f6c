// Formulas typeset by --math as a person sees them: every formula of the tour is typeset (none
// left as source, no error box), takes room on the page, is drawn in the math font, and reads
// against the page in both appearances; the page stays silent and self-contained.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';
import { examples, launch, open, preview, scratch } from './support.mjs';

let browser;
let folder;
let tour;

before(async () => {
  browser = await launch();
  folder = scratch();
  tour = preview(folder, join(examples, 'tour.md'), join(folder.root, 'tour.html'), undefined, ['--math']);
});
after(async () => {
  await browser?.close();
  folder?.remove();
});

function measure(page) {
  return page.evaluate(() => {
    const channel = (c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    };
    const luminance = (css) => {
      const [r, g, b] = css.match(/\d+(\.\d+)?/g).map(Number);
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const contrast = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const background = getComputedStyle(document.body).backgroundColor;
    const formulas = [...document.querySelectorAll('math')];
    return {
      formulas: formulas.length,
      blocks: document.querySelectorAll('div.math > math[display="block"]').length,
      sources: document.querySelectorAll('.math-source').length,
      errors: document.querySelectorAll('merror').length,
      empty: formulas.filter((m) => {
        const box = m.getBoundingClientRect();
        return !(box.width > 0 && box.height > 0);
      }).map((m) => m.querySelector('annotation')?.textContent),
      // Formulas without a colour of their own are in the text colour, which reads on the page.
      faint: formulas.filter((m) => !m.querySelector('[mathcolor]'))
        .map((m) => ({ tex: m.querySelector('annotation')?.textContent, ratio: contrast(getComputedStyle(m).color, background) }))
        .filter((f) => f.ratio < 4.5),
    };
  });
}

for (const colorScheme of ['light', 'dark']) {
  test(`every formula of the tour is typeset and readable in ${colorScheme} appearance`, async () => {
    const view = await open(browser, tour, { colorScheme });
    try {
      const result = await measure(view.page);
      assert.ok(result.formulas >= 50, `formulas: ${result.formulas}`);
      assert.ok(result.blocks >= 15, `display formulas: ${result.blocks}`);
      assert.equal(result.sources, 0, 'formulas left as source');
      assert.equal(result.errors, 0, 'error boxes');
      assert.deepEqual(result.empty, [], 'formulas without a box');
      assert.deepEqual(result.faint, [], 'formulas that do not stand out from the page');
      assert.deepEqual([...view.events, ...view.requests], []);
    } finally {
      await view.close();
    }
  });
}

test('formulas are drawn in the math font the package depends on', async () => {
  const view = await open(browser, tour);
  try {
    const client = await view.page.context().newCDPSession(view.page);
    await client.send('DOM.enable');
    await client.send('CSS.enable');
    const { root } = await client.send('DOM.getDocument');
    const used = new Set();
    for (const selector of ['div.math mi', 'div.math mo', 'p math mi', 'p math mn']) {
      const { nodeIds } = await client.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector });
      for (const nodeId of nodeIds.slice(0, 20)) {
        const { fonts } = await client.send('CSS.getPlatformFontsForNode', { nodeId });
        fonts.forEach((font) => used.add(font.familyName));
      }
    }
    assert.ok(used.has('Latin Modern Math'), `fonts used: ${[...used].join(', ')}`);
    await client.detach();
  } finally {
    await view.close();
  }
});

test('a tagged formula stays centred and its tag stands at the right edge', async () => {
  const view = await open(browser, tour);
  try {
    const boxes = await view.page.evaluate(() => {
      const table = document.querySelector('div.math mtable[style="width: 100%"]');
      const box = (e) => e.getBoundingClientRect();
      const cells = table.querySelectorAll('mtd');
      return { block: box(table.closest('div.math')), formula: box(cells[1].firstElementChild), tag: box(cells[2]) };
    });
    const centre = (b) => b.left + b.width / 2;
    assert.ok(boxes.block.right - boxes.tag.right < 20, `tag ends ${boxes.block.right - boxes.tag.right} px before the edge`);
    assert.ok(Math.abs(centre(boxes.formula) - centre(boxes.block)) < 20, 'formula off centre');
  } finally {
    await view.close();
  }
});
