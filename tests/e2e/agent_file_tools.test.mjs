// The stand-in agent's file tools over a folder the test sets as its root.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { StandInAgent } from './lib/frontend-page.mjs';

describe('stand-in agent: file tools under a root', { timeout: 60_000 }, () => {
  let agent;
  let root;
  let outside;
  const tool = async (tool_name, args) => {
    const res = await fetch(`${agent.url}/execute_tool`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ tool_name, args }),
    });
    assert.equal(res.status, 200);
    return res.json();
  };
  const names = (reply) => reply.items.map((item) => item.path).sort();

  before(async () => {
    root = mkdtempSync(join(tmpdir(), 'file-tools-'));
    outside = mkdtempSync(join(tmpdir(), 'file-tools-outside-'));
    mkdirSync(join(root, 'docs', 'old'), { recursive: true });
    writeFileSync(join(root, 'docs', 'Report.txt'), 'one\ntwo\nthree\n');
    writeFileSync(join(root, 'docs', 'old', 'report-2.md'), 'x');
    writeFileSync(join(root, 'report.pdf'), 'pdf');
    writeFileSync(join(root, '.hidden'), '');
    writeFileSync(join(outside, 'keep'), 'kept');
    symlinkSync(outside, join(root, 'link'));
    agent = new StandInAgent('agent-file-tools');
    await agent.start();
  });
  after(async () => {
    await agent?.stop();
    rmSync(root, { recursive: true, force: true });
    rmSync(outside, { recursive: true, force: true });
  });

  it('without a root lists this machine and refuses the other tools', async () => {
    assert.equal((await tool('LIST_FILES', { path: root })).success, true);
    for (const name of ['SEARCH_FILES', 'READ_FILE_CONTEXT', 'CREATE_FOLDER', 'DELETE_FILE']) {
      const reply = await tool(name, { path: '/', query: 'x' });
      assert.equal(reply.success, false, name);
      assert.match(reply.error, /root/);
    }
  });

  it('answers inside the root, never above it', async () => {
    await agent.control('files/root', { path: root });
    const top = await tool('LIST_FILES', { path: '/', show_hidden: false });
    assert.equal(top.path, '/');
    assert.deepEqual(names(top), ['/docs', '/link', '/report.pdf']);
    for (const path of ['..', '~/../..', '/docs/../../..']) {
      assert.equal((await tool('LIST_FILES', { path })).path, '/', path);
    }
    const hidden = await tool('LIST_FILES', { path: '~', show_hidden: true });
    assert.ok(names(hidden).includes('/.hidden'));
    assert.deepEqual(names(await tool('SEARCH_FILES', { query: 'REPORT', path: '/docs' })), [
      '/docs/Report.txt',
      '/docs/old/report-2.md',
    ]);
    const context = await tool('READ_FILE_CONTEXT', { path: '/docs/Report.txt', lines: 2 });
    assert.deepEqual(context, { success: true, content: 'one\ntwo' });
  });

  it('refuses existing destinations and deletes a link, not its target', async () => {
    await agent.control('files/root', { path: root });
    const taken = await tool('COPY_FILE', {
      source: '/report.pdf',
      destination: '/docs/../report.pdf',
    });
    assert.equal(taken.success, false);
    assert.match(taken.error, /already exists/);
    const escape = await tool('COPY_FILE', {
      source: '/report.pdf',
      destination: '/../../copied.pdf',
    });
    assert.equal(escape.success, true);
    assert.equal(readFileSync(join(root, 'copied.pdf'), 'utf8'), 'pdf');
    assert.equal(
      (await tool('MOVE_FILE', { source: '/copied.pdf', destination: '/docs' })).success,
      false,
    );
    assert.equal((await tool('CREATE_FOLDER', { path: '/docs' })).success, false);
    assert.equal((await tool('DELETE_FILE', { path: '/..' })).success, false);
    assert.equal((await tool('DELETE_FILE', { path: '/link' })).success, true);
    assert.equal(readFileSync(join(outside, 'keep'), 'utf8'), 'kept');
  });

  it('a LIST_FILES answer scripted by tool leaves SEARCH_FILES to the root', async () => {
    await agent.control('files/root', { path: root });
    await agent.route({
      method: 'POST',
      path: '/execute_tool',
      tool: 'LIST_FILES',
      json: { success: true, path: '/scripted', items: [] },
    });
    const search = await tool('SEARCH_FILES', { query: 'report', path: '/' });
    assert.equal(search.success, true);
    assert.ok(search.items.length >= 2);
    assert.equal((await tool('LIST_FILES', { path: '/' })).path, '/scripted');
    assert.equal((await tool('LIST_FILES', { path: '/' })).path, '/');
  });
});
