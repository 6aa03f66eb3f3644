// The save editor: `lastfuse prefs list|get|set`, to read and edit a save by hand.
// run_prefs_command() parses its own arguments; add_prefs_command() hangs the same command on
// a larger command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lf {

enum class PrefsAction { none, list, get, set };

struct PrefsRequest {
    PrefsAction action = PrefsAction::none;
    std::string key;
    std::string kind;
    std::string value;
    // Empty: the default save location.
    std::string save_path;
};

// Adds the "prefs" subcommand to `parent`, filling `request` when parsed. After
// parent.parse(), run execute_prefs_request(request, ...) if the returned subcommand was given.
CLI::App& add_prefs_command(CLI::App& parent, PrefsRequest& request);

// 0 on success, 1 when the save cannot be read or written, the key is absent or the value
// does not fit the kind, 2 for an empty key.
int execute_prefs_request(const PrefsRequest& request, std::ostream& out, std::ostream& err);

// The words of a prefs command line with `set`'s KEY KIND VALUE marked as positional, so that a
// value may begin with '-' ("-inf", "-5"); `--save PATH` may stand anywhere after `set`.
std::vector<std::string> prefs_words(const std::vector<std::string>& words);

// `args` are the words after `lastfuse prefs`. Adds 2 for usage errors to the codes above.
int run_prefs_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lf
