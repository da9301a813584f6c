// Diagrams drawn by --diagrams as a person sees them: in both appearances every label stands out
// from what lies beneath it, every edge from the page, and the page stays silent and self-contained.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';
import { examples, launch, open, preview, scratch } from './support.mjs';

let browser;
let folder;
let tour;
let styled;

before(async () => {
  browser = await launch();
  folder = scratch();
  tour = preview(folder, join(examples, 'tour.md'), join(folder.root, 'tour.html'), undefined, ['--diagrams']);
  const source = folder.write('styled.md', [
    '```mermaid', 'flowchart LR',
    '  A[dark fill] --> B[light fill] --> C[own colour] --> D[plain]',
    '  style A fill:#202040,stroke:#f0f',
    '  style B fill:#ffffcc',
    '  classDef told fill:#004400,color:#ccffcc',
    '  class C told',
    '```', '',
    '```mermaid', 'sequenceDiagram',
    '  rect rgb(255, 200, 120)', '    A->>B: inside a coloured block', '  end',
    '  Note right of B: a note',
    '```', '',
  ].join('\n'));
  styled = preview(folder, source, join(folder.root, 'styled.html'), undefined, ['--diagrams']);
});
after(async () => {
  await browser?.close();
  folder?.remove();
});

// Contrast of every label against the paint beneath its middle, and of every edge line against
// the page; colours are read as the browser computed them.
function measure(page) {
  return page.evaluate(() => {
    const probe = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    const rgba = (css) => {
      probe.clearRect(0, 0, 1, 1);
      probe.fillStyle = '#000';
      probe.fillStyle = css;
      probe.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = probe.getImageData(0, 0, 1, 1).data;
      return [r, g, b, a / 255];
    };
    const over = (top, bottom) => top.slice(0, 3).map((c, i) => c * top[3] + bottom[i] * (1 - top[3])).concat(1);
    const luminance = ([r, g, b]) => {
      const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const contrast = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const page = rgba(getComputedStyle(document.body).backgroundColor);
    // The paint under a point: the closed shapes below the text, the lowest first.
    const beneath = (x, y, text) => {
      const stack = document.elementsFromPoint(x, y).filter((e) => e !== text && e.closest('svg') &&
        ['rect', 'polygon', 'ellipse', 'circle', 'path'].includes(e.tagName) && !e.closest('g.edge > path:first-of-type'));
      let colour = page;
      for (const element of stack.reverse()) {
        const style = getComputedStyle(element);
        if (style.fill === 'none') continue;
        const fill = rgba(style.fill);
        fill[3] *= Number(style.fillOpacity) * Number(style.opacity);
        colour = over(fill, colour);
      }
      return colour;
    };
    const labels = [];
    for (const text of document.querySelectorAll('figure.diagram svg text')) {
      text.scrollIntoView({ block: 'center', inline: 'center' });  // points are looked up in the viewport
      const box = text.getBoundingClientRect();
      if (box.width === 0) continue;
      const colour = rgba(getComputedStyle(text).fill);
      const under = beneath(box.x + box.width / 2, box.y + box.height / 2, text);
      labels.push({ text: text.textContent, ratio: contrast(over(colour, under), under) });
    }
    const edges = [...document.querySelectorAll('figure.diagram svg g.edge')].map((edge) => {
      const line = edge.querySelector('path, line, polyline');
      return { edge: `${edge.dataset.from} -> ${edge.dataset.to}`, ratio: contrast(over(rgba(getComputedStyle(line).stroke), page), page) };
    });
    return { labels, edges, diagrams: document.querySelectorAll('figure.diagram > svg[role="img"][viewBox][aria-label]').length };
  });
}

for (const colorScheme of ['light', 'dark']) {
  test(`drawn diagrams are readable and silent in ${colorScheme} appearance`, async () => {
    for (const [name, file, count] of [['tour', () => tour, 3], ['styled', () => styled, 2]]) {
      const view = await open(browser, file(), { colorScheme });
      try {
        const { labels, edges, diagrams } = await measure(view.page);
        assert.equal(diagrams, count, `${name}: drawn diagrams`);
        assert.ok(labels.length >= 8 && edges.length >= 4, `${name}: labels and edges found`);
        for (const { text, ratio } of labels) assert.ok(ratio >= 3, `${name}: "${text}" contrast ${ratio.toFixed(2)}`);
        for (const { edge, ratio } of edges) assert.ok(ratio >= 3, `${name}: edge ${edge} contrast ${ratio.toFixed(2)}`);
        const content = await view.page.content();
        for (const banned of ['<script', '<foreignObject', 'xlink:href', '<iframe'])
          assert.equal(content.includes(banned), false, `${name}: ${banned}`);
        assert.deepEqual(view.events, [], `${name}: the page said nothing`);
        assert.deepEqual(view.requests, [], `${name}: the page loaded nothing`);
      } finally {
        await view.close();
      }
    }
  });
}
