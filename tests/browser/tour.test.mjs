// The tour as a person sees it in Chromium: every feature shows, the page stays silent, the
// palettes follow the appearance or the settings file, images decode, and the layout is as styled.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { join } from 'node:path';
import { examples, launch, open, preview, rgb, scratch } from './support.mjs';

const palettes = {
  light: {
    background: 'FFFFFF', text: '2E2E2E', heading: '1C1C1C', secondary: '6B6B6B', accent: 'D9483B',
    codeBackground: 'F3F3F5', codeText: '29292E', inlineCodeBackground: 'EDEDEF', highlight: 'FFED8C',
    rule: 'D1D1D4', tableHeaderBackground: 'F2F2F5', tableBorder: 'D6D6D9',
  },
  dark: {
    background: '1E1E1E', text: 'D4D4D4', heading: 'EDEDED', secondary: 'A8A8A8', accent: 'FF6B5E',
    codeBackground: '2A2A2C', codeText: 'E2E2E6', inlineCodeBackground: '323235', highlight: '6B5A12',
    rule: '3A3A3D', tableHeaderBackground: '2A2A2C', tableBorder: '3A3A3D',
  },
  // Every value differs from both defaults, so a page that shows it read the settings file.
  custom: {
    background: 'FAF4E8', text: '203040', heading: '102030', secondary: '607080', accent: '0066CC',
    codeBackground: 'EEE8DC', codeText: '302010', inlineCodeBackground: 'E8E0D0', highlight: 'CCFF99',
    rule: 'AABBCC', tableHeaderBackground: 'E0E8F0', tableBorder: 'B0B8C0',
  },
};

const tokens = {
  light: { comment: '5D6472', string: '1A6F32', escape: '006C72', keyword: 'B72E3F', function: '1D63B7', type: '763A9B', number: '955400', annotation: '756300' },
  dark: { comment: '636874', string: '7DD68B', escape: '41D5C2', keyword: 'F76E6E', function: '6AAFFF', type: 'D09CF7', number: 'F0B45A', annotation: 'D4C44E' },
};

const style = (colorScheme, overrides = {}) => ({
  version: 1,
  style: {
    fontFamily: 'Mono', fontSize: 16, lineHeight: 1.6, widthFraction: 0.7, colorScheme,
    light: palettes.light, dark: palettes.dark, ...overrides,
  },
});

// Which palette the page must show, by settings file and emulated appearance.
const settingsCases = [
  { name: 'no settings file', settings: undefined, expect: { light: 'light', dark: 'dark' } },
  { name: 'dark scheme', settings: style('dark'), expect: { light: 'dark', dark: 'dark' } },
  { name: 'light scheme', settings: style('light'), expect: { light: 'light', dark: 'light' } },
  { name: 'automatic scheme', settings: style('automatic'), expect: { light: 'light', dark: 'dark' } },
  {
    name: 'custom light palette',
    settings: style('light', { light: palettes.custom, fontFamily: 'Serif', fontSize: 18, lineHeight: 1.5, widthFraction: 0.5 }),
    expect: { light: 'custom', dark: 'custom' }, tokens: 'light',
  },
  { name: 'unusable settings file (lower-case font family)', settings: { ...style('dark'), style: { ...style('dark').style, fontFamily: 'mono' } }, expect: { light: 'light', dark: 'dark' } },
  { name: 'settings file of another version', settings: { ...style('dark'), version: 2 }, expect: { light: 'light', dark: 'dark' } },
  { name: 'settings file that is not JSON', settings: '{"version": 1, "style": ', expect: { light: 'light', dark: 'dark' } },
];

// What the tour must show: selector, at least how many, and what it stands for.
const features = [
  ['h1', 2, 'title and setext heading'], ['h2', 8, 'sections'], ['h3', 4, 'subsections'],
  ['h4', 1, 'level 4'], ['h5', 1, 'level 5'], ['h6', 1, 'level 6'],
  ['strong', 4, 'bold'], ['em', 3, 'italic'], ['em > strong, strong > em', 1, 'bold italic'],
  ['del', 2, 'strike-through'], ['mark', 2, 'marked text'], ['p code:not(.math-source)', 3, 'inline code'],
  ['a[href="https://example.com/quorvel"]', 1, 'link'], ['a[href="notes.md"]', 1, 'relative link'],
  ['a[href="https://example.com/auto"]', 1, 'autolink'], ['a[href^="mailto:"]', 2, 'mail links'],
  ['br', 2, 'hard line breaks'], ['ul ul ul li', 1, 'three-level list'], ['ol[start="3"] > li', 3, 'numbered list from 3'],
  ['ol > li > ul > li', 2, 'bullets inside numbers'], ['ul.checklist > li.task', 4, 'task items'],
  ['li.task.done > .box.checked', 2, 'done tasks'], ['blockquote blockquote', 1, 'nested quote'],
  ['blockquote ul > li', 2, 'list in a quote'], ['table th', 4, 'table header'], ['table tbody tr', 3, 'table rows'],
  ['pre.math-source', 2, 'display math'], ['code.math-source', 2, 'inline math'],
  ['pre code.language-mermaid', 1, 'diagram as code'], ['figure > img', 5, 'images'],
  ['figcaption', 5, 'captions'], ['hr', 2, 'rules'], ['hr + ol > li', 2, 'footnotes'],
  ['p > strong + br', 2, 'definition terms'],
  ...['c', 'cpp', 'csharp', 'go', 'java', 'javascript', 'typescript', 'kotlin', 'python', 'ruby', 'rust',
    'swift', 'sh', 'html', 'css'].map((language) => [`pre code.language-${language} [class^="tok-"]`, 2, `${language} highlighted`]),
  ...Object.keys(tokens.light).filter((kind) => kind !== 'escape').map((kind) => [`.tok-${kind}`, 1, `${kind} tokens`]),
];

const shownText = ['H₂O', 'r²', 'footnote¹', 'another²', 'again¹', '<angle brackets>', '"quotes"',
  "'apostrophes'", 'no-break\u00A0space', '<blink>', 'A summary becomes bold', 'Ctrl', '$5 and $6', 'not italic'];
const hiddenText = ['image-default-size', 'tags: [markdown', 'So are HTML comments', '[^first]', '&lt;',
  '&amp;', '<b>', '<sub>', '<details>', '<figcaption>'];

let browser;
let folder;
const pages = {};

before(async () => {
  browser = await launch();
  folder = scratch();
  const tour = join(examples, 'tour.md');
  for (const [index, c] of settingsCases.entries()) {
    pages[c.name] = preview(folder, tour, join(folder.root, `page-${index}`, 'tour.html'), c.settings);
  }
});
after(async () => {
  await browser?.close();
  folder?.remove();
});

async function withPage(name, options, body) {
  const view = await open(browser, pages[name], options);
  try {
    return await body(view.page, [...view.events, ...view.requests.map((r) => `request: ${r}`)]);
  } finally {
    await view.close();
  }
}

// Colours as computed on the page, keyed like a palette; tokens through their classes.
function readColours(page) {
  return page.evaluate(() => {
    const css = (selector, property, pseudo) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element, pseudo)[property] : `no ${selector}`;
    };
    const token = (kind) => {
      // A kind the tour does not happen to contain is read from a probe inside a code block.
      let element = document.querySelector(`pre .tok-${kind}`);
      let probe = null;
      if (!element) {
        probe = document.createElement('span');
        probe.className = `tok-${kind}`;
        document.querySelector('pre code').append(probe);
        element = probe;
      }
      const colour = getComputedStyle(element).color;
      probe?.remove();
      return colour;
    };
    return {
      palette: {
        background: css('body', 'backgroundColor'), text: css('body', 'color'), heading: css('h2', 'color'),
        secondary: css('blockquote', 'color'), accent: css('a', 'color'),
        codeBackground: css('pre', 'backgroundColor'), codeText: css('pre', 'color'),
        inlineCodeBackground: css('p > code:not(.math-source)', 'backgroundColor'),
        highlight: css('mark', 'backgroundColor'), rule: css('hr', 'borderTopColor'),
        tableHeaderBackground: css('th', 'backgroundColor'), tableBorder: css('td', 'borderTopColor'),
      },
      tokens: Object.fromEntries(['comment', 'string', 'escape', 'keyword', 'function', 'type', 'number', 'annotation']
        .map((kind) => [kind, token(kind)])),
    };
  });
}

describe('the tour', () => {
  test('shows every feature and no markup or syntax that should be gone', async () => {
    await withPage('no settings file', {}, async (page, events) => {
      const counts = await page.evaluate((selectors) => selectors.map((s) => document.querySelectorAll(s).length),
        features.map(([selector]) => selector));
      const missing = features.map(([selector, least, what], i) => ({ selector, least, what, found: counts[i] }))
        .filter((f) => f.found < f.least).map((f) => `${f.what} (${f.selector}): ${f.found} < ${f.least}`);
      assert.deepEqual(missing, []);
      const text = await page.locator('main').innerText();
      assert.deepEqual(shownText.filter((t) => !text.includes(t)), [], 'text the page should show');
      assert.deepEqual(hiddenText.filter((t) => text.includes(t)), [], 'text the page should not show');
      assert.deepEqual(events, []);
    });
  });

  test('heading anchors are unique and every in-page link has its target', async () => {
    await withPage('no settings file', {}, async (page) => {
      const { ids, broken } = await page.evaluate(() => ({
        ids: [...document.querySelectorAll('[id]')].map((e) => e.id),
        broken: [...document.querySelectorAll('a[href^="#"]')].map((a) => a.getAttribute('href'))
          .filter((href) => !document.getElementById(decodeURIComponent(href.slice(1)))),
      }));
      assert.equal(new Set(ids).size, ids.length, `duplicate ids: ${ids}`);
      assert.ok(ids.includes('notes-2'));
      assert.deepEqual(broken, []);
    });
  });

  test('renders silently in both appearances', async () => {
    for (const colorScheme of ['light', 'dark']) {
      await withPage('no settings file', { colorScheme }, async (_page, events) => {
        assert.deepEqual(events, [], `${colorScheme}: the page logged, navigated or loaded something`);
      });
    }
  });

  test('embeds every image as a data URL that decodes', async () => {
    await withPage('no settings file', {}, async (page) => {
      const images = page.locator('figure img');
      const types = new Set();
      for (let i = 0; i < await images.count(); i++) {
        const image = images.nth(i);
        await image.scrollIntoViewIfNeeded(); // the images load lazily
        await page.waitForFunction((element) => element.complete, await image.elementHandle(), { timeout: 5000 });
        const { src, width } = await image.evaluate((element) => ({ src: element.src, width: element.naturalWidth }));
        assert.match(src, /^data:image\/[a-z+]+;base64,/);
        assert.equal(width, 240, `${src.slice(0, 30)} did not decode`);
        types.add(src.slice(5, src.indexOf(';')));
      }
      assert.deepEqual([...types].sort(), ['image/gif', 'image/jpeg', 'image/png', 'image/svg+xml', 'image/webp']);
    });
  });

  test('aligns table columns as written', async () => {
    await withPage('no settings file', {}, async (page) => {
      const columns = await page.evaluate(() => [...document.querySelectorAll('table tr')].map((row) =>
        [...row.children].map((cell) => getComputedStyle(cell).textAlign)));
      for (const row of columns) assert.deepEqual(row, ['left', 'center', 'right', 'left']);
    });
  });

  test('draws task boxes: open ones empty, done ones filled with a check mark, done text struck', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const palette = palettes[colorScheme];
      await withPage('no settings file', { colorScheme }, async (page) => {
        const items = await page.evaluate(() => [...document.querySelectorAll('li.task')].map((item) => {
          const box = item.querySelector('.box');
          const b = getComputedStyle(box);
          const mark = getComputedStyle(box, '::after');
          return {
            done: item.classList.contains('done'),
            listStyle: getComputedStyle(item).listStyleType,
            decoration: getComputedStyle(item).textDecorationLine,
            colour: getComputedStyle(item).color,
            position: b.position, width: box.getBoundingClientRect().width, height: box.getBoundingClientRect().height,
            fontSize: parseFloat(getComputedStyle(item).fontSize),
            fill: b.backgroundColor, border: b.borderTopColor,
            mark: mark.content, markColour: mark.borderRightColor, markTurned: mark.transform !== 'none',
          };
        }));
        assert.equal(items.length, 4);
        for (const item of items) {
          const where = `${colorScheme}, ${item.done ? 'done' : 'open'} task`;
          assert.equal(item.listStyle, 'none', where);
          assert.equal(item.position, 'absolute', where);
          assert.ok(Math.abs(item.width - item.fontSize) < 1 && Math.abs(item.height - item.fontSize) < 1, `${where}: box ${item.width}×${item.height}`);
          if (item.done) {
            assert.equal(item.decoration, 'line-through', where);
            assert.equal(item.colour, rgb(palette.secondary), where);
            assert.equal(item.fill, rgb(palette.accent), where);
            assert.equal(item.border, rgb(palette.accent), where);
            assert.equal(item.mark, '""', where);
            assert.equal(item.markColour, rgb(palette.background), where);
            assert.ok(item.markTurned, where);
          } else {
            assert.equal(item.decoration, 'none', where);
            assert.equal(item.colour, rgb(palette.text), where);
            assert.equal(item.fill, 'rgba(0, 0, 0, 0)', where);
            assert.equal(item.border, rgb(palette.secondary), where);
            assert.equal(item.mark, 'none', where);
          }
        }
      });
    }
  });

  test('the content column is 70 % of the window, and all of a narrow one', async () => {
    for (const [width, fraction] of [[1280, 0.7], [1000, 0.7], [700, 1]]) {
      await withPage('no settings file', { viewport: { width, height: 800 } }, async (page) => {
        const { main, body } = await page.evaluate(() => ({
          main: document.querySelector('main').getBoundingClientRect().width, body: document.body.clientWidth,
        }));
        assert.ok(Math.abs(main - fraction * body) <= 1, `window ${width}: column ${main} of ${body}`);
      });
    }
  });
});

describe('palettes', () => {
  for (const c of settingsCases) {
    for (const colorScheme of ['light', 'dark']) {
      test(`${c.name}, viewer in ${colorScheme}: the ${c.expect[colorScheme]} palette`, async () => {
        await withPage(c.name, { colorScheme }, async (page, events) => {
          const expected = palettes[c.expect[colorScheme]];
          const shown = await readColours(page);
          assert.deepEqual(shown.palette, Object.fromEntries(Object.entries(expected).map(([k, v]) => [k, rgb(v)])));
          const tokenTable = tokens[c.tokens ?? c.expect[colorScheme]];
          assert.deepEqual(shown.tokens, Object.fromEntries(Object.entries(tokenTable).map(([k, v]) => [k, rgb(v)])));
          assert.deepEqual(events, []);
        });
      });
    }
  }

  test('fonts, sizes and width come from the settings file', async () => {
    await withPage('custom light palette', {}, async (page) => {
      const shown = await page.evaluate(() => {
        const body = getComputedStyle(document.body);
        return {
          family: body.fontFamily, size: body.fontSize, lineHeight: body.lineHeight,
          codeFamily: getComputedStyle(document.querySelector('p > code:not(.math-source)')).fontFamily,
          width: document.querySelector('main').getBoundingClientRect().width / document.body.clientWidth,
        };
      });
      assert.match(shown.family, /^"New York", ui-serif, .*serif$/);
      assert.match(shown.codeFamily, /^ui-monospace, /);
      assert.equal(shown.size, '18px');
      assert.equal(shown.lineHeight, '27px');
      assert.ok(Math.abs(shown.width - 0.5) < 0.002, `width ${shown.width}`);
    });
  });
});
