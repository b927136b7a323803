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

constexpr Command kCommands[] = {
    {"encrypt", kzv::cmdEncrypt, "encrypt [--pass-file F] [IN [OUT]]"},
    {"decrypt", kzv::cmdDecrypt, "decrypt [--pass-file F] [IN [OUT]]"},
    {"check", kzv::cmdCheck, "check local|account|global FILE [--plain] [--pass-file F]"},
    {"sample-content", kzv::cmdSampleContent, "sample-content DIR --server URL"},
    {"serve", kzv::cmdServe, "serve DIR --port P [--bind 127.0.0.1]"},
};

int usage(std::ostream& err) {
    err << "usage: kzvtool COMMAND ...\n";
    for (const auto& c : kCommands) err << "  kzvtool " << c.usage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2) return usage(std::cerr);
    std::string_view name = argv[1];
    kzv::Args args(argv + 2, argv + argc);
    for (const auto& c : kCommands)
        if (c.name == name) {
            try {
                return c.run(args, std::cin, std::cout, std::cerr);
            } catch (const std::exception& e) {
                std::cerr << "kzvtool " << name << ": " << e.what() << "\n";
                return 1;
            }
        }
    std::cerr << "kzvtool: unknown command " << name << "\n";
    return usage(std::cerr);
}
