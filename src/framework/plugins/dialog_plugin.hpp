#pragma once

#include "framework/plugin.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::framework::plugins {

/// What a file dialog was asked for.
struct FileDialogRequest {
    bool save = false;
    bool directory = false;
    bool multiple = false;
    std::string title;
    std::string default_path;
};

/// Answers a file dialog without showing one (the test build's harness); nullopt shows the
/// real dialog.
using ScriptedPicker =
    std::function<std::optional<std::vector<std::string>>(const FileDialogRequest&)>;

/// Dialogs ("plugin:dialog|…"), modal to the caller's window:
/// - open {options: {title, directory, multiple, recursive, defaultPath}} → the picked path, a
///   list of paths when `multiple`, or null when cancelled
/// - save {options: {title, defaultPath}} → the chosen path or null
/// - message {message, title?, kind?: "info" | "warning" | "error"} → null once closed
/// Picked and chosen paths are admitted to the file commands' and the local-file scheme's
/// scopes (a folder with its contents when `recursive`).
class DialogPlugin final : public Plugin {
  public:
    explicit DialogPlugin(ScriptedPicker scripted = {}) : scripted_(std::move(scripted)) {}
    std::string_view name() const override { return "dialog"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;

  private:
    void pick_file(std::string_view command, Invoke invoke, AppHandle& app);  // open and save
    void show_message(std::string_view command, Invoke invoke, AppHandle& app);

    ScriptedPicker scripted_;
};

}  // namespace devodiz::framework::plugins
