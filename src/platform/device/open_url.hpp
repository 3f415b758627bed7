#pragma once
// Opens a web or mail address in the desktop's handler (xdg-open). Only http, https and mailto addresses
// without white space or control characters are opened; anything else is refused with an error. A page
// the game ships is opened as a file:// address of an existing file (OpenLocalPage). The address is
// handed over as one argument, never through a shell. Main thread.
#include <functional>
#include <string>
#include <string_view>

namespace jd {

struct OpenURL {
    // Starts the handler for the address; returns whether it was started.
    using Launcher = std::function<bool(const std::string& address)>;

    // Every call leaves a trace event "open_url" with the address and "result": "opened", "refused" or
    // "failed". Returns true when the launcher started.
    static bool Open(std::string_view address);
    // A page of the game's own files (the privacy policy): an existing regular file, opened as its
    // file:// address; the same trace event and launcher as Open.
    static bool OpenLocalPage(const std::string& path);
    // Why an address is refused ("" when it is fine).
    static std::string Problem(std::string_view address);
    // Tests and headless runs replace the launcher; an empty one restores xdg-open.
    static void SetLauncher(Launcher launcher);
    // The default launcher: posix_spawnp("xdg-open", {address}); the child is reaped on a thread.
    static bool SpawnXdgOpen(const std::string& address);
};

}  // namespace jd
