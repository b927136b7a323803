// Placeholder until the command lands: it says so and fails.

#include <ostream>

#include "apps/kzvtool/commands.h"

namespace kzv {

int cmdServe(const Args&, std::istream&, std::ostream&, std::ostream& err) {
    err << "kzvtool: this command is not built yet\n";
    return 1;
}

}  // namespace kzv
