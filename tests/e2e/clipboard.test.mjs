// The clipboard plugin on a real Wayland clipboard: the shell under a private headless sway,
// checked with wl-copy and wl-paste (package wl-clipboard); wtype gives the shell a key press.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { describe, it } from "node:test";
import {
  artifactsDir,
  repoRoot,
  requireShell,
  shellBin,
  startGroup,
  withSway,
} from "./lib/harness.mjs";

const haveWlClipboard =
  spawnSync("sh", ["-c", "command -v wl-copy && command -v wl-paste && command -v wtype"])
    .status === 0;

describe("clipboard under headless sway", { timeout: 150_000 }, () => {
  it(
    "hands text both ways between the shell and other Wayland clients",
    {
      skip: !haveWlClipboard && "wl-clipboard or wtype is not installed",
    },
    async () => {
      requireShell();
      const env = {
        ...process.env,
        SHELL_BIN: shellBin,
        ARTIFACTS_DIR: artifactsDir,
        TARNI_AGENT_MANAGED: "1",
        // Containers often cannot start WebKit's bubblewrap sandbox; tests only, never the product.
        WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS: "1",
      };
      for (const k of ["DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"]) delete env[k];
      const lib = (name) => join(repoRoot, "tests/e2e/lib", name);
      const group = startGroup(
        withSway,
        [
          process.execPath,
          join(repoRoot, "tests/e2e/clipboard_sway_scenario.mjs"),
          lib("webdriver.mjs"),
          lib("sway-shell.mjs"),
          lib("harness.mjs"),
          lib("png.mjs"),
        ],
        { env, name: "with-sway" },
      );
      let report;
      try {
        const exit = await group.wait(120_000);
        assert.equal(exit.code, 0, group.log());
        report = JSON.parse(group.out.stdout.trim().split("\n").pop());
      } finally {
        await group.stop();
      }
      const { steps } = report;
      assert.deepEqual(
        report.errors,
        [],
        `${report.errors.join("\n")}\n--- log ---\n${report.log}`,
      );
      assert.equal(steps.keyStatus, 0);
      assert.deepEqual(steps.write, { value: null });
      assert.equal(steps.pasted, "from the shell ✓");
      assert.equal(steps.copyStatus, 0);
      assert.deepEqual(steps.read, { value: "from wl-copy ✓" });
      assert.deepEqual(steps.empty, { value: "" });
      assert.deepEqual(steps.image, {
        error: "Command plugin:clipboard-manager|read_image not allowed by ACL",
      });
    },
  );
});
