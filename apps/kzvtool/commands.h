#pragma once
// kzvtool's commands. Each takes the words after its name and the three streams, and returns the
// process exit status: 0 on success, 1 when the input is wrong (with a message on `err`), 2 when
// the command line is wrong.

#include <iosfwd>
#include <string>
#include <vector>

namespace kzv {

using Args = std::vector<std::string>;

int cmdEncrypt(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int cmdDecrypt(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int cmdCheck(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int cmdSampleContent(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int cmdServe(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kzv
