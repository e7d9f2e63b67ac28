// The file explorer in the real shell under headless sway, on a folder of the session's own home:
// New Folder, rename, copy and a refused second paste, a refused move onto a name already there,
// delete after the question, a link deleted without its target, the hidden-files toggle and an
// image's thumbnail, each checked on the disk (screenshots explorer-files.png and
// explorer-after-operations.png).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { runSwayScenario } from './lib/harness.mjs';

describe('file operations in the real shell', { timeout: 200_000 }, () => {
  it('changes the disk as each operation says, refusing what would overwrite', async () => {
    const report = await runSwayScenario(
      'explorer_sway_scenario.mjs',
      ['webdriver.mjs', 'sway-shell.mjs'],
      150_000,
    );
    const { steps } = report;
    assert.deepEqual(report.errors, [], `${report.errors.join('\n')}\n--- log ---\n${report.log}`);
    assert.equal(steps.thumbnail, true, "the picture's tile shows its thumbnail");
    assert.equal(steps.dotFileBefore, false, 'dot-files are hidden at first');
    assert.equal(steps.created, true, 'New Folder made x');
    assert.equal(steps.renamed, true, 'x renamed y');
    assert.equal(steps.copied, true, 'a.txt copied into y');
    assert.equal(steps.secondPasteRefused, true, 'the second paste is refused');
    assert.deepEqual(steps.yAfterSecondPaste, ['a.txt']);
    assert.equal(steps.copyAfterSecondPaste, 'alpha\n', 'the copy is left as it was');
    assert.equal(steps.moveRefused, true, 'the move onto b.txt is refused');
    assert.deepEqual(steps.bothKept, ['beta here\n', 'the other beta\n']);
    assert.match(steps.deleteQuestion, /Permanently delete y\?/);
    assert.equal(steps.deleted, true, 'y deleted');
    assert.match(steps.linkQuestion, /Permanently delete link\?/);
    assert.equal(steps.linkDeleted, true, 'the link deleted');
    assert.deepEqual(steps.targetKept, ['keep.txt'], "the link's folder keeps its file");
    assert.equal(steps.dotFileShown, true, 'the toggle shows dot-files');
    assert.equal(steps.dotFileHidden, true, 'and hides them again');
  });
});
