import { apiFetch } from './api-fetch';
import { isInApp } from './bridge';
import { clipboardRead, clipboardWrite } from './clipboard';
import { captureScreen, openPath, runCommand } from './host-commands';
import {
  assetUrl,
  copyPath,
  createFolder,
  fileSize,
  homeDir,
  readBinaryFile,
  readDir,
  readDirDetailed,
  readTextFile,
  removePath,
  renamePath,
} from './local-files';

/**
 * Where the interface meets the native side for files, the clipboard, the home
 * directory, local-file URLs and the host commands, plus the agent link. Each
 * function tests for the application on every call and falls back in a plain
 * browser as its own comment says. Frozen: no area can swap a function out.
 */
export const platform = Object.freeze({
  apiFetch,
  assetUrl,
  captureScreen,
  clipboardRead,
  clipboardWrite,
  copyPath,
  createFolder,
  fileSize,
  homeDir,
  isInApp,
  openPath,
  readBinaryFile,
  readDir,
  readDirDetailed,
  readTextFile,
  removePath,
  renamePath,
  runCommand,
});
