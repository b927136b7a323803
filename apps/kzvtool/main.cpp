// kzvtool: the publisher's tool for the game's encrypted documents and its content server.

#include <iostream>
#include <string_view>

#include "apps/kzvtool/commands.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(const kzv::Args&, std::istream&, std::ostream&, std::ostream&);
    std::string_view usage;
};

// A row here is all that links a command to the tool: main looks the name up in this table and
// usage prints every row.
constexpr Command kCommands[] = {
    {"encrypt", kzv::cmdEncrypt, "encrypt [--pass-file F] [IN [OUT]]"},
    {"decrypt", kzv::cmdDecrypt, "decrypt [--pass-file F] [IN [OUT]]"},
    {"check", kzv::cmdCheck, "check local|account|global FILE [--plain] [--pass-file F]"},
    {"sample-content", kzv::cmdSampleContent,
     "sample-content DIR --server URL [--game-id ID] [--force]"},
    {"serve", kzv::cmdServe, "serve DIR --port P [--bind 127.0.0.1]"},
};

void usage(std::ostream& to) {
    to << "usage: kzvtool COMMAND ...   (kzvtool COMMAND --help for one command)\n";
    for (const auto& c : kCommands) to << "  kzvtool " << c.usage << "\n";
}

bool asksForHelp(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

// Output that could not be written (a full disk, a closed pipe) fails the run, whatever the
// command said.
int finish(int status, std::string_view name) {
    // Flushing first matters because a write error may surface only when buffered text leaves the
    // process; testing the stream before that would report success too early.
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "kzvtool " << name << ": cannot write the output\n";
    // A command that already failed keeps its own status; only a 0 turns into 1.
    return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to run before the first read or write on a standard stream, as its effect afterwards is
    // implementation-defined.
    std::ios::sync_with_stdio(false);
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    std::string_view name = argv[1];
    if (asksForHelp(name)) {
        usage(std::cout);
        return finish(0, "help");
    }
    // With no words after the command name both ends are equal and args is empty.
    kzv::Args args(argv + 2, argv + argc);
    for (const auto& c : kCommands)
        if (c.name == name) {
            // Help is answered here only when it is the sole argument; otherwise the words go to
            // the command as they are.
            if (args.size() == 1 && asksForHelp(args[0])) {
                std::cout << "usage: kzvtool " << c.usage << "\n";
                return finish(0, name);
            }
            try {
                return finish(c.run(args, std::cin, std::cout, std::cerr), name);
            } catch (const std::exception& e) {
                std::cerr << "kzvtool " << name << ": " << e.what() << "\n";
                return 1;
            }
        }
    std::cerr << "kzvtool: unknown command " << name << "\n";
    usage(std::cerr);
    return 2;
}
