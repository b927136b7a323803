// kzvtool encrypt / decrypt: the game's document cipher over files or the standard streams.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "apps/kzvtool/commands.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"
#include "startup/cipher/utf8.h"

namespace kzv {

namespace {

// An unset path and a path of "-" mean the same to readAll and writeAll: use the stream handed to
// the command. IN and OUT are filled by position, so sending standard input to a named file takes
// "-" as IN.
struct Options {
    std::optional<std::string> passFile;
    std::optional<std::string> in, out;
};

// Empty on bad usage, after saying what is wrong.
std::optional<Options> parse(const char* name, const Args& args, std::ostream& err) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pass-file") {
            if (i + 1 >= args.size()) {
                err << "kzvtool " << name << ": --pass-file needs a file name\n";
                return std::nullopt;
            }
            // The increment consumes the value, so a file name that starts with '-' is accepted
            // here. A repeated option replaces the earlier one.
            o.passFile = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here: the length test lets it through as a positional
            // argument.
            err << "kzvtool " << name << ": unknown option " << a << "\n";
            return std::nullopt;
        } else if (!o.in) {
            o.in = a;
        } else if (!o.out) {
            o.out = a;
        } else {
            err << "kzvtool " << name << ": too many arguments\n";
            return std::nullopt;
        }
    }
    return o;
}

int usage(const char* name, std::ostream& err) {
    err << "usage: kzvtool " << name << " [--pass-file F] [IN [OUT]]\n";
    return 2;
}

std::string describe(const std::optional<std::string>& path, const char* stream) {
    return path && *path != "-" ? *path : stream;
}

bool readAll(const std::optional<std::string>& path, std::istream& in, std::string& text) {
    if (!path || *path == "-") {
        text.assign(std::istreambuf_iterator<char>(in), {});
        return !in.bad();
    }
    // Binary mode keeps the bytes as they are, with no newline translation. An empty file is a
    // success with empty text.
    std::ifstream file(*path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), {});
    return !file.bad();
}

bool writeAll(const std::optional<std::string>& path, std::ostream& out, const std::string& text) {
    if (!path || *path == "-") {
        out << text;
        out.flush();
        return static_cast<bool>(out);
    }
    // This truncates an existing file, which is acceptable only because run has the whole result
    // by now: a failed transform leaves OUT untouched, and IN and OUT may name the same file.
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer and records a failure in the stream state, so it has to precede
    // the test. Left to the destructor, a full disk would go unreported.
    file.close();
    return static_cast<bool>(file);
}

// Reads the pass phrase from the first line of the file, if one is given, and puts it in force.
bool applyPassFile(const char* name, const Options& o, std::ostream& err) {
    if (!o.passFile) return true;
    std::ifstream file(*o.passFile, std::ios::binary);
    std::string line;
    // An empty file fails here, since getline extracts nothing. A file that begins with a newline
    // passes and is caught by the empty-line test below.
    if (!file || !std::getline(file, line)) {
        err << "kzvtool " << name << ": cannot read pass file " << *o.passFile << "\n";
        return false;
    }
    // Binary mode leaves the '\r' of a CRLF ending in place, so "abc\r\n" would otherwise give a
    // four-character phrase. Other spaces stay part of the phrase.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
        err << "kzvtool " << name << ": pass file " << *o.passFile << " has an empty first line\n";
        return false;
    }
    // This must happen before the transform runs, because encrypt and decrypt ask for
    // cipherPasswords() only when called.
    overrideCipherPasswords(line);
    return true;
}

using Transform = std::optional<std::string> (*)(const std::string& input, std::string& why);

// Bad usage returns 2 before any file is opened; each later failure returns 1 with a message.
int run(const char* name, Transform transform, const Args& args, std::istream& in,
        std::ostream& out, std::ostream& err) {
    auto o = parse(name, args, err);
    if (!o) return usage(name, err);
    if (!applyPassFile(name, *o, err)) return 1;
    std::string input;
    if (!readAll(o->in, in, input)) {
        err << "kzvtool " << name << ": cannot read " << describe(o->in, "standard input") << "\n";
        return 1;
    }
    std::string why;
    auto result = transform(input, why);
    if (!result) {
        err << "kzvtool " << name << ": " << describe(o->in, "standard input") << ": " << why
            << "\n";
        return 1;
    }
    if (!writeAll(o->out, out, *result)) {
        err << "kzvtool " << name << ": cannot write " << describe(o->out, "standard output")
            << "\n";
        return 1;
    }
    return 0;
}

std::optional<std::string> encrypt(const std::string& input, std::string& why) {
    if (!fw::isUtf8(input)) {
        why = "the plain text is not UTF-8";
        return std::nullopt;
    }
    return StringCipher::Encrypt(input, cipherPasswords());
}

std::optional<std::string> decrypt(const std::string& input, std::string& why) {
    return StringCipher::Decrypt(input, cipherPasswords(), &why);
}

}  // namespace

int cmdEncrypt(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    return run("encrypt", encrypt, args, in, out, err);
}

int cmdDecrypt(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    return run("decrypt", decrypt, args, in, out, err);
}

}  // namespace kzv
