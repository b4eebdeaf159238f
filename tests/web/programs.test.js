// The four programs on the page in headless Chromium: each loads, Enter
// steps through its pictures, every picture equals the native build's
// snapshot at the same wait, typed Cyrillic is echoed, Ctrl+C breaks, the
// end is shown with the exit code, and the text-mode failure line is text.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  assertSamePicture, nativeSnapshots, picture, programs, useBrowser, waitForEnd, waitForWait,
} from './harness.js';

const chromium = useBrowser();
const openPage = (query, viewport) => chromium.openPage(query, viewport);

// Types characters as a keyboard with that layout delivers them: a key
// press whose key is the character.
async function typeKeys(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    await session.send('Input.dispatchKeyEvent', {
      type: 'keyDown', key: character, text: character, unmodifiedText: character,
    });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  }
  await session.detach();
}

function statusText(page) {
  return page.$eval('#status', (element) => element.textContent);
}

describe('each program, stepped through with Enter', () => {
  for (const program of programs) {
    test(program, async () => {
      const expected = await nativeSnapshots(program);
      // One snapshot at each wait and one as graphics mode ends.
      assert.ok(expected.length >= 2, `native ${program} took ${expected.length} snapshots`);
      const waits = expected.length - 1;
      const page = await openPage(`program=${program}`);
      for (let k = 1; k <= waits; k += 1) {
        await waitForWait(page, k);
        assertSamePicture(await picture(page), expected[k - 1], `${program} at wait ${k}`);
        assert.equal(await statusText(page), `${program} waits for Enter`);
        await page.keyboard.press('Enter');
      }
      await waitForEnd(page);
      assert.equal(await page.evaluate(() => rasterlab.run.exitCode), 0);
      assert.equal(await statusText(page), `${program} ended with exit code 0`);
      assert.equal(await page.$eval('#restart', (button) => button.hidden), false);
      // Nothing was drawn after the last wait but what the native end shows.
      assertSamePicture(await picture(page), expected[waits], `${program} at its end`);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('keys', () => {
  test('typed Cyrillic is echoed at the prompt, from the keyboard and from the Type field', async () => {
    const typed = await nativeSnapshots('lines', 'Привет\nмир\n\n\n');
    const plain = await nativeSnapshots('lines');
    const page = await openPage('program=lines');
    await waitForWait(page, 1);
    await typeKeys(page, 'Привет');
    await page.keyboard.press('Enter');
    await waitForWait(page, 2);
    const afterKeys = await picture(page);
    assertSamePicture(afterKeys, typed[1], 'lines after typing Привет');
    assert.notDeepEqual(afterKeys.data, plain[1].data, 'the echo shows on the screen');
    await page.type('#type-in', 'мир');
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    await waitForWait(page, 3);
    assertSamePicture(await picture(page), typed[2], 'lines after typing мир in the Type field');
    await page.close();
  });

  test('Backspace and Esc edit the line at the prompt as they do natively', async () => {
    // Esc drops what was typed, Backspace the last character.
    const expected = await nativeSnapshots('circles', 'abc\x1bxy\x7fz\n\n\n');
    const page = await openPage('program=circles');
    await waitForWait(page, 1);
    await page.keyboard.type('abc');
    await page.keyboard.press('Escape');
    await page.keyboard.type('xy');
    await page.click('#keys [data-key="Backspace"]');
    await page.focus('#screen');
    await page.keyboard.type('z');
    await page.keyboard.press('Enter');
    await waitForWait(page, 2);
    assertSamePicture(await picture(page), expected[1], 'circles after the edited line');
    await page.close();
  });

  test('Ctrl+C is Break: the program ends with exit code 255', async () => {
    const page = await openPage('program=circles');
    await waitForWait(page, 1);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    await waitForEnd(page);
    assert.equal(await page.evaluate(() => rasterlab.run.exitCode), 255);
    assert.equal(await statusText(page), 'circles ended with exit code 255');
    await page.close();
  });

  test('the on-screen Enter button steps on, and Restart runs the program again', async () => {
    const page = await openPage('program=pie');
    await waitForWait(page, 1);
    await page.click('#keys [data-key="Enter"]');
    await waitForEnd(page);
    const first = await page.evaluate(() => rasterlab.run.number);
    await page.click('#restart');
    await page.waitForFunction((n) => rasterlab.run.number === n + 1 && rasterlab.run.waits === 1, {}, first);
    assert.equal(await page.$eval('#restart', (button) => button.hidden), true);
    await page.close();
  });
});

describe('text', () => {
  test('without a graphics adapter pie writes its failure line as text and exits with 1', async () => {
    const page = await openPage('program=pie&display=none');
    await waitForEnd(page);
    const text = await page.$eval('#text-screen', (element) => element.textContent);
    assert.equal(text, 'Ошибка графического режимаGraphics hardware not detected\n');
    assert.equal(await page.$eval('#text-screen', (element) => element.hidden), false);
    assert.equal(await page.evaluate(() => rasterlab.run.exitCode), 1);
    assert.equal(await statusText(page), 'pie ended with exit code 1');
    await page.close();
  });

  test('the captions and prompts go to the live region as the program waits', async () => {
    const page = await openPage('program=circles');
    await waitForWait(page, 1);
    const live = await page.$eval('#captions', (element) => ({
      polite: element.getAttribute('aria-live'),
      lines: [...element.children].map((child) => child.textContent),
    }));
    assert.equal(live.polite, 'polite');
    assert.deepEqual(live.lines, ['1-й метод', 'Нажмите Enter...']);
    await page.keyboard.press('Enter');
    await waitForWait(page, 2);
    const lines = await page.$$eval('#captions > p', (items) => items.map((item) => item.textContent));
    assert.deepEqual(lines.slice(2), ['2-й метод', 'Нажмите Enter...']);
    await page.close();
  });
});
