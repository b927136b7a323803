// kzvtool check: decrypts a configuration document and walks it exactly as the game's parser
// does for its kind, printing every store field the game would set, in order, and then
// "complete" or where the walk stops and why. A document inside a content-server tree
// (TREE/config/<game id>/FILE) has its GIF, picture and icon addresses looked up in that tree:
// each one it does not hold is reported as "missing: FIELD = ADDRESS", and the check fails.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/kzvtool/commands.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"

namespace kzv {

namespace {

struct Options {
    XML kind = XML::Local;
    std::string file;
    bool plain = false;
    std::optional<std::string> passFile;
};

int usage(std::ostream& err) {
    err << "usage: kzvtool check local|account|global FILE [--plain] [--pass-file F]\n";
    return 2;
}

std::optional<XML> kindNamed(std::string_view name) {
    if (name == "local") return XML::Local;
    if (name == "account") return XML::AGlobal;
    if (name == "global") return XML::Global;
    return std::nullopt;
}

// Empty on bad usage, after saying what is wrong.
std::optional<Options> parse(const Args& args, std::ostream& err) {
    Options o;
    std::optional<std::string> kind, file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--plain") {
            o.plain = true;
        } else if (a == "--pass-file") {
            if (i + 1 >= args.size()) {
                err << "kzvtool check: --pass-file needs a file name\n";
                return std::nullopt;
            }
            o.passFile = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "kzvtool check: unknown option " << a << "\n";
            return std::nullopt;
        } else if (!kind) {
            kind = a;
        } else if (!file) {
            file = a;
        } else {
            err << "kzvtool check: too many arguments\n";
            return std::nullopt;
        }
    }
    if (!kind || !file) {
        err << "kzvtool check: needs a document kind and a file\n";
        return std::nullopt;
    }
    auto k = kindNamed(*kind);
    if (!k) {
        err << "kzvtool check: unknown document kind " << *kind << "\n";
        return std::nullopt;
    }
    o.kind = *k;
    o.file = *file;
    return o;
}

bool readAll(const std::string& path, std::istream& in, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(in), {});
        return !in.bad();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), {});
    return !file.bad();
}

// The first line of the pass file, put in force for the rest of the process.
bool applyPassFile(const std::string& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
        err << "kzvtool check: cannot read pass file " << path << "\n";
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
        err << "kzvtool check: pass file " << path << " has an empty first line\n";
        return false;
    }
    overrideCipherPasswords(line);
    return true;
}

// One line per value: control characters are written as escapes.
std::string printable(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// The content-server tree a document file lies in: the folder holding its "config" folder.
std::optional<std::filesystem::path> serverTreeOf(const std::string& file) {
    if (file == "-") return std::nullopt;
    std::error_code ec;
    const std::filesystem::path at = std::filesystem::absolute(file, ec).parent_path();
    if (ec || at.parent_path().filename() != "config") return std::nullopt;
    return at.parent_path().parent_path();
}

bool isMediaField(std::string_view field) {
    for (std::string_view list :
         {"QuorvaneAds.arlistgif[", "QuorvaneAds.arlistfullinster[", "QuorvaneAds.arlist["})
        if (field.starts_with(list)) return true;
    return false;
}

// The file of a web address in the tree: its path after the host, without query or fragment;
// none for other addresses or a path that climbs out of the tree.
std::optional<std::filesystem::path> treeFile(const std::filesystem::path& tree,
                                              std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return std::nullopt;
    const std::size_t slash = address.find('/', scheme + 3);
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view path = address.substr(slash + 1);
    path = path.substr(0, path.find_first_of("?#"));
    const std::filesystem::path relative(path);
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return tree / relative;
}

int check(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    if (o.passFile && !applyPassFile(*o.passFile, err)) return 1;
    const std::string where = o.file == "-" ? "standard input" : o.file;
    std::string text;
    if (!readAll(o.file, in, text)) {
        err << "kzvtool check: cannot read " << where << "\n";
        return 1;
    }
    if (!o.plain) {
        std::string why;
        std::optional<std::string> plain = StringCipher::Decrypt(text, cipherPasswords(), &why);
        if (!plain) {
            err << "kzvtool check: " << where << ": " << why << "\n";
            return 1;
        }
        text = std::move(*plain);
    }

    // As at a cold start; a server document is parsed after its request set the counter to 2.
    KzvAdSdk::resetConfigurationStore();
    currentXmlType() = o.kind;
    if (o.kind != XML::Local) KzvAdSdk::QuorvaneAds::isadIDS_loadcounter = 2;
    std::vector<std::pair<std::string, std::string>> media;
    const KzvAdSdk::DocumentWalkResult result = KzvAdSdk::walkConfigurationDocument(
        text, [&out, &media](std::string_view field, std::string_view value) {
            out << field << " = " << printable(value) << "\n";
            if (isMediaField(field)) media.emplace_back(field, value);
        });
    KzvAdSdk::resetConfigurationStore();

    int missing = 0;
    if (const auto tree = serverTreeOf(o.file)) {
        for (const auto& [field, address] : media) {
            const auto file = treeFile(*tree, address);
            std::error_code ec;
            if (file && std::filesystem::is_regular_file(*file, ec)) continue;
            out << "missing: " << field << " = " << printable(address) << "\n";
            ++missing;
        }
    }
    if (result.complete) {
        out << "complete\n";
        return missing ? 1 : 0;
    }
    if (result.attribute.empty())
        out << "stopped: " << printable(result.reason) << "\n";
    else
        out << "stopped at " << result.attribute << ": " << printable(result.reason) << "\n";
    return 1;
}

}  // namespace

int cmdCheck(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    auto o = parse(args, err);
    if (!o) return usage(err);
    try {
        return check(*o, in, out, err);
    } catch (const std::exception& e) {
        err << "kzvtool check: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace kzv
